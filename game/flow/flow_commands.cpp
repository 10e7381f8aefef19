#include "game/flow/flow_commands.h"

#include "game/events/event_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/meta/currency.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

#include <fmt/format.h>

namespace game {

namespace {

const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &RegisterFlowCommands);
    return true;
}();

void RaiseEvent(std::string key) {
    EventManager::Invoke(key);
    engine::Log::Info("event {} raised", key);
}

std::string CurrentLevel() {
    GameContext* context = GameContext::Instance();
    LevelsManager* levels = context ? context->GetLevelsManager() : nullptr;
    if (!levels) throw engine::CommandError("no game context yet: the game scene is not loaded");
    return fmt::format("level {}: {}", levels->LevelIndex(), levels->CurrentSceneName());
}

void ListCurrencies() {
    CurrencyConfig* config = CurrencyConfig::InstanceOrNull();
    if (!config) throw engine::CommandError("no CurrencyConfig");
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
    engine::Console::Register("currency.list", "every currency of the game with its balance",
                              &ListCurrencies);
}

} // namespace game
