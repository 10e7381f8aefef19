/*
 * Implements the "g." commands on the hero. Each handler looks the hero up when the command runs,
 * so no pointer is kept between commands, and logs an error if there is none.
 */
#include "game/console/global_console_commands.h"

#include "game/console/console_group.h"
#include "game/console/hero_damageable.h"
#include "game/damage/damageable.h"

#include "engine/core/log.h"

#include <optional>

namespace game {

namespace {

ConsoleGroup& Group() {
    static ConsoleGroup group(GlobalConsoleCommands::PREFIX);
    return group;
}

void Kill() {
    Damageable* hero = HeroDamageable();
    if (!hero) return engine::Log::Error("Player not found");
    hero->ForceKill();
    engine::Log::Info("{} killed", hero->gameObject().Name());
}

// Without an argument the value is empty and the state is just shown. The log reads the state back
// from the hero instead of echoing the argument.
void Immortal(std::optional<bool> value) {
    Damageable* hero = HeroDamageable();
    if (!hero) return engine::Log::Error("Player not found");
    if (value) hero->SetIsImmortal(*value);
    engine::Log::Info("{} immortal: {}", hero->gameObject().Name(), hero->IsImmortal());
}

} // namespace

void GlobalConsoleCommands::Register() {
    // The group puts its prefix in front, so "player.kill" is typed as g.player.kill.
    ConsoleGroup& g = Group();
    g.Add("player.kill", "kills the hero at once, even an immortal one", &Kill);
    g.Add("player.immortal", "shows whether the hero can die, or sets it with true or false",
          &Immortal);
}

void GlobalConsoleCommands::Unregister() { Group().RemoveAll(); }

} // namespace game
