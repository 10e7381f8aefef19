// The game scene's context: the long-lived managers of a run, reached through Instance, and
// the entry point that initialises it once the game scene is loaded.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

class GameStatesManager;
class InGameEarnedCurrency;
class LevelsManager;
class ParticleManager;

class GameContext : public engine::Behaviour {
    MA_TYPE(GameContext)

    // The context that last ran Init; null before that or once it is destroyed.
    static GameContext* Instance() { return _instance.Get(); }
    // Becomes Instance, then initialises the levels manager and the game-state manager.
    void Init();

    game::LevelsManager* GetLevelsManager() const { return _levelsManager.Get(); }
    game::GameStatesManager* GetGameStatesManager() const { return _gameStatesManager.Get(); }
    game::InGameEarnedCurrency* GetEarnedCurrency() const { return _earnedCurrency.Get(); }
    // ---- ParticleManager slot (owned by the merge board code) ----
    // The store of effect templates; it needs no initialisation. Init makes it
    // ParticleManager::Current for the board code.
    game::ParticleManager* GetParticleManager() const { return _particleManager.Get(); }

private:
    engine::Ref<game::ParticleManager> _particleManager;     // "ParticleManager"
    engine::Ref<game::InGameEarnedCurrency> _earnedCurrency; // "EarnedCurrency"
    engine::Ref<game::GameStatesManager> _gameStatesManager; // "GameStatesManager"
    engine::Ref<game::LevelsManager> _levelsManager;         // "LevelsManager"
    static inline engine::Ref<GameContext> _instance;
};

// On a root object of the game scene; the game-scene loading initialises the context through it.
class GameEnterPoint : public engine::Behaviour {
    MA_TYPE(GameEnterPoint)
    void Init();

private:
    engine::Ref<GameContext> _gameContext;
};

} // namespace game
