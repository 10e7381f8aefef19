/*
 * Adds one console command that looks the hero up at each call and logs its damageable as text.
 * Register and Unregister work on one shared ConsoleGroup.
 */
#include "game/console/player_console_commands.h"

#include "game/console/console_group.h"
#include "game/console/damageable_text.h"
#include "game/console/hero_damageable.h"

#include "engine/core/log.h"

namespace game {

namespace {

ConsoleGroup& Group() {
    static ConsoleGroup group(PlayerConsoleCommands::PREFIX);
    return group;
}

void ShowDamageable() {
    Damageable* hero = HeroDamageable();
    // With no enabled damageable on the Player team there is nothing to describe.
    if (!hero) return engine::Log::Error("player not found");
    engine::Log::Info("{}", DamageableText(*hero));
}

} // namespace

void PlayerConsoleCommands::Register() {
    Group().Add("player.damageable", "the hero's damageable: object, health, team, immortal",
                &ShowDamageable);
}

void PlayerConsoleCommands::Unregister() { Group().RemoveAll(); }

} // namespace game
