// The operations that load the game's scenes, all additively on top of the project scene: a
// scene by name, the UI scene, the game scene (which then starts the first level) and a level
// scene (which replaces the open one). Plus helpers to find loaded scenes.
#pragma once
#include "game/flow/async_operation.h"
#include "game/flow/levels_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <string>

namespace game {

class SceneExtensions {
public:
    static bool IsSceneLoaded(const std::string& sceneName);
    // The first loaded scene whose name, trimmed, begins with `prefix`; null if none.
    static engine::Scene* HasSceneBeginningWith(const std::string& prefix);
    // The first component T on the scene's root objects themselves (not their children).
    template <class T>
    static T* GetRoot(const engine::Scene& scene) {
        for (engine::GameObject* root : scene.RootObjects())
            if (T* component = root->GetComponent<T>()) return component;
        return nullptr;
    }
};

// Loads a scene additively unless it is loaded already, and makes it the active scene.
class LoadingScene final : public IAsyncOperation {
public:
    explicit LoadingScene(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    engine::Task Load() override;
    // Set when the task ends; null when the scene could not be loaded.
    engine::Scene* LoadedScene() const { return _loadedScene; }

private:
    std::string _sceneName;
    engine::Scene* _loadedScene = nullptr;
};

// GameConfig.UIScene.
class LoadingUIScene final : public IAsyncOperation {
public:
    engine::Task Load() override;
};

// GameConfig.GameScene, then its GameEnterPoint initialises the game context and the first
// level load starts (the operation ends without waiting for it).
class LoadingGameScene final : public IAsyncOperation {
public:
    engine::Task Load() override;
};

// Unloads the open level scene (the first load reuses it instead), loads the level's scene,
// records its name and calls its Level.Init.
class LoadingLevel final : public IAsyncOperation {
public:
    static constexpr const char* LEVEL_NAME = "Level";

    LoadingLevel(LevelsManager* levelsManager, LevelData levelData, bool isFirstLoad);
    engine::Task Load() override;

private:
    LevelData _levelData;
    engine::Ref<LevelsManager> _levelsManager;
    bool _isFirstLoad;
    int32_t _levelIndex; // the index this load is for, for the log (loads may queue up)
};

} // namespace game
