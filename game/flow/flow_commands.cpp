/*
 * Lets the console inspect and drive the game flow. Static initialisation queues
 * RegisterFlowCommands as a start-up hook, and that function ties each command name to one of the
 * helpers here. The helpers keep no state: they look up the current context, level or config on
 * every call, so they follow scene changes. Queries return their text or throw CommandError, while
 * the others write to the log.
 */
#include "game/flow/flow_commands.h"

#include "game/damage/damageable.h"
#include "game/events/event_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/meta/currency.h"
#include "game/units/enemy_manager.h"
#include "game/units/level.h"
#include "game/units/player.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

#include <fmt/format.h>

namespace game {

namespace {

// Only the side effect of the initialiser matters; the value exists so that the lambda runs before
// main code needs the hook.
const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &RegisterFlowCommands);
    return true;
}();

// The key is not checked here, so the log line shows that it was sent, not that anything listened.
void RaiseEvent(std::string key) {
    EventManager::Invoke(key);
    engine::Log::Info("event {} raised", key);
}

// The index is 0-based, unlike the number given to --start-level: a run started with --start-level
// 8 prints "level 7".
std::string CurrentLevel() {
    GameContext* context = GameContext::Instance();
    LevelsManager* levels = context ? context->GetLevelsManager() : nullptr;
    if (!levels) throw engine::CommandError("no game context yet: the game scene is not loaded");
    return fmt::format("level {}: {}", levels->LevelIndex(), levels->CurrentSceneName());
}

const char* OutcomeName(Level::Outcome outcome) {
    switch (outcome) {
    case Level::Outcome::Won: return "won";
    case Level::Outcome::Lost: return "lost";
    default: return "none";
    }
}

// Builds on CurrentLevel, so it throws the same CommandError when there is no game context.
std::string LevelStatus() {
    std::string text = CurrentLevel();
    Level* level = Level::Current();
    // Until the level is initialised, only the index and scene are reported.
    if (!level || !level->IsInitialized()) return text + ", not set up yet";
    const EnemyManager* enemies = level->EnemyManager();
    const Player* hero = level->Player();
    const Damageable* health = hero ? hero->Damageable() : nullptr;
    // Absent parts still give a full line: no enemy manager reads 0/0 and no hero health reads
    // "none".
    return fmt::format("{}, enemies {}/{} alive, hero {}, outcome {}, fight {:.1f} s", text,
                       enemies ? enemies->AliveCount() : 0, enemies ? enemies->TotalCount() : 0,
                       health ? fmt::format("{}/{}", health->HP(), health->MAXHp())
                              : std::string("none"),
                       OutcomeName(level->Result()), level->FightTime());
}

void ListCurrencies() {
    CurrencyConfig* config = CurrencyConfig::InstanceOrNull();
    if (!config) throw engine::CommandError("no CurrencyConfig");
    // An empty slot in the list is logged rather than skipped, so a broken reference shows up.
    for (const auto& currency : config->UsedInGame) {
        if (currency)
            engine::Log::Info("{}: {}", currency->Name(), currency->Count());
        else
            engine::Log::Info("(missing currency)");
    }
}

} // namespace

void RegisterFlowCommands() {
    engine::Console::Register("events.raise",
                              "raise a plain event by name, e.g. Win, Fail, NextLevel, Restart",
                              &RaiseEvent);
    engine::Console::Register("level.current", "the current level index and its scene",
                              &CurrentLevel);
    engine::Console::Register(
        "level.status",
        "the level, enemies alive of all, hero health, the outcome if any and the fight time",
        &LevelStatus);
    engine::Console::Register("currency.list", "every currency of the game with its balance",
                              &ListCurrencies);
}

} // namespace game
