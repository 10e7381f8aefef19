// Console commands on the hero without a prefix:
//   player.damageable   the hero's damageable: its object, health, team and whether it can die
#pragma once

namespace game {

struct PlayerConsoleCommands {
    static constexpr const char* PREFIX = "";
    static void Register();
    static void Unregister();
};

} // namespace game
