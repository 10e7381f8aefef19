/*
 * Registers the command that kills a damageable named in the console and logs the result.
 */
#include "game/console/damageable_console_commands.h"

#include "game/console/console_group.h"
#include "game/console/damageable_text.h"
#include "game/damage/damageable.h"

#include "engine/core/log.h"

namespace game {

namespace {

ConsoleGroup& Group() {
    static ConsoleGroup group(DamageableConsoleCommands::PREFIX);
    return group;
}

// The text is built after the kill, so the logged HP and alive state are those the kill left
// behind.
void Kill(Damageable* damageable) {
    damageable->ForceKill();
    engine::Log::Info("killed {}", DamageableText(*damageable));
}

} // namespace

void DamageableConsoleCommands::Register() {
    Group().Add("kill", "kills DAMAGEABLE (object name or path) at once, even an immortal one",
                &Kill);
}

void DamageableConsoleCommands::Unregister() { Group().RemoveAll(); }

} // namespace game
