/*
 * Ties the console commands to the lifetime of one component: Awake registers the parsers and
 * command groups, OnDestroy removes the groups. The functions are static and the component holds
 * no state.
 */
#include "game/console/game_console.h"

#include "game/console/console_parsers.h"
#include "game/console/currency_console_commands.h"
#include "game/console/damageable_console_commands.h"
#include "game/console/global_console_commands.h"
#include "game/console/object_config_console_commands.h"
#include "game/console/player_console_commands.h"

namespace game {

MA_REGISTER(GameConsole, engine::Behaviour)

void GameConsole::Reflect(engine::reflect::TypeBuilder<GameConsole>&) {}

void GameConsole::Awake() { RegisterCommands(); }

void GameConsole::OnDestroy() { UnregisterCommands(); }

// Pair each call with UnregisterCommands: a group adds its names to a list on every registration,
// and that list is emptied on removal.
void GameConsole::RegisterCommands() {
    RegisterConsoleParsers();
    ObjectConfigConsoleCommands::Register();
    CurrencyConsoleCommands::Register();
    GlobalConsoleCommands::Register();
    PlayerConsoleCommands::Register();
    DamageableConsoleCommands::Register();
}

// Takes away the commands; the argument parsers stay registered.
void GameConsole::UnregisterCommands() {
    ObjectConfigConsoleCommands::Unregister();
    CurrencyConsoleCommands::Unregister();
    GlobalConsoleCommands::Unregister();
    PlayerConsoleCommands::Unregister();
    DamageableConsoleCommands::Unregister();
}

} // namespace game
