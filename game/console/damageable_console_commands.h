// Console commands on damageables, under "game.damageable." (a damageable is named by its
// object's name or path):
//   game.damageable.kill DAMAGEABLE   kills it at once, even an immortal one
#pragma once

namespace game {

struct DamageableConsoleCommands {
    static constexpr const char* PREFIX = "game.damageable.";
    static void Register();
    static void Unregister();
};

} // namespace game
