/*
 * Brings up the game scene's managers. GameEnterPoint forwards its Init to the GameContext it
 * references, which publishes itself and its particle manager, then initialises the levels manager
 * and hands it to the game-state manager.
 */
#include "game/flow/game_context.h"

#include "game/flow/game_states_manager.h"
#include "game/flow/in_game_earned_currency.h"
#include "game/flow/levels_manager.h"
#include "game/merge/particle_manager.h"

#include "engine/core/log.h"

namespace game {

MA_REGISTER(GameContext, engine::Behaviour)
MA_REGISTER(GameEnterPoint, engine::Behaviour)

void GameContext::Reflect(engine::reflect::TypeBuilder<GameContext>& t) {
    // The reflected names have no leading underscore, unlike the members they fill.
    t.Field("ParticleManager", &GameContext::_particleManager)
        .Field("EarnedCurrency", &GameContext::_earnedCurrency)
        .Field("GameStatesManager", &GameContext::_gameStatesManager)
        .Field("LevelsManager", &GameContext::_levelsManager);
}

void GameEnterPoint::Reflect(engine::reflect::TypeBuilder<GameEnterPoint>& t) {
    t.Field("_gameContext", &GameEnterPoint::_gameContext);
}

void GameContext::Init() {
    _instance = this;
    ParticleManager::SetCurrent(_particleManager.Get());
    LevelsManager* levels = _levelsManager.Get();
    GameStatesManager* states = _gameStatesManager.Get();
    // Earned currency is not required, since GameStatesManager checks it before use. On this early
    // return Instance is already set, so callers must still check the managers they get from it.
    if (!levels || !states) {
        engine::Log::Error("GameContext on '{}': needs its LevelsManager and GameStatesManager",
                           gameObject().Name());
        return;
    }
    levels->Init();
    states->Init(levels, _earnedCurrency.Get());
}

void GameEnterPoint::Init() {
    if (auto* context = _gameContext.Get())
        context->Init();
    else
        engine::Log::Error("GameEnterPoint on '{}': no game context set", gameObject().Name());
}

} // namespace game
