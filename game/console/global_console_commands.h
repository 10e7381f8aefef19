// Console commands on the hero, under "g.":
//   g.player.kill              kills the hero at once, even an immortal one
//   g.player.immortal [BOOL]   shows, or sets, whether the hero can die
#pragma once

namespace game {

struct GlobalConsoleCommands {
    static constexpr const char* PREFIX = "g.";
    static void Register();
    static void Unregister();
};

} // namespace game
