/*
 * Coroutines that bring scenes into the running world and then hand control to what is inside
 * them. The plain load by name is the building block: the UI, game and level operations each
 * create one, await it and read LoadedScene to tell success from failure. A missing configuration,
 * UI scene, game scene or first level scene ends in FailStartup, while a later level that cannot
 * be loaded is only logged and ends its operation early.
 */
#include "game/flow/scene_operations.h"

#include "game/flow/game_config.h"
#include "game/flow/game_context.h"
#include "game/flow/startup_failure.h"
#include "game/units/level.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

#include <fmt/format.h>

namespace game {

namespace {

// The pointer is taken by value so that the coroutine keeps the operation alive between frames. An
// operation that is already done costs no frame.
engine::Task WaitUntilDone(std::shared_ptr<engine::AsyncOperation> operation) {
    while (!operation->IsDone()) co_await engine::NextFrame{};
}

} // namespace

// ---------------------------------------------------------------- SceneExtensions

bool SceneExtensions::IsSceneLoaded(const std::string& sceneName) {
    return engine::World::Current().GetSceneByName(sceneName) != nullptr;
}

engine::Scene* SceneExtensions::HasSceneBeginningWith(const std::string& prefix) {
    engine::World& world = engine::World::Current();
    for (size_t i = 0; i < world.SceneCount(); ++i) {
        engine::Scene* scene = world.GetSceneAt(i);
        // Only the scene's name is trimmed, and case matters: the prefix "Level" finds " Level 3"
        // but not "level 3".
        if (engine::Trim(scene->Name()).starts_with(prefix)) return scene;
    }
    return nullptr;
}

// ---------------------------------------------------------------- operations

engine::Task LoadingScene::Load() {
    engine::World& world = engine::World::Current();
    if (!SceneExtensions::IsSceneLoaded(_sceneName)) {
        auto operation =
            engine::SceneManager::Get().LoadSceneAsync(_sceneName, engine::LoadSceneMode::Additive);
        co_await WaitUntilDone(operation);
    }
    // Looked up on both paths, so a scene that was open beforehand is also reported and activated.
    // Null here is how callers learn of a failure.
    _loadedScene = world.GetSceneByName(_sceneName);
    if (_loadedScene)
        world.SetActiveScene(_loadedScene);
    else
        engine::Log::Error("LoadingScene: scene '{}' could not be loaded", _sceneName);
}

// Without GameConfig, or without the UI and game scenes it names, no level can ever start: the
// run stops with the reason instead of staying on the project scene.
GameConfig* RequiredGameConfig() {
    GameConfig* config = GameConfig::InstanceOrNull();
    // FailStartup only requests the quit and returns, so null still reaches the callers and they
    // must stop on it.
    if (!config)
        FailStartup("GameConfig (Resources/Configs/GameConfig.json) cannot be read (see the error "
                    "above)");
    return config;
}

engine::Task LoadingUIScene::Load() {
    GameConfig* config = RequiredGameConfig();
    if (!config) co_return;
    LoadingScene scene(config->UIScene);
    co_await scene.Load();
    if (!scene.LoadedScene())
        FailStartup(
            fmt::format("the UI scene '{}' named by GameConfig cannot be loaded", config->UIScene));
}

engine::Task LoadingGameScene::Load() {
    GameConfig* config = RequiredGameConfig();
    if (!config) co_return;
    LoadingScene scene(config->GameScene);
    co_await scene.Load();
    if (!scene.LoadedScene()) {
        FailStartup(fmt::format("the game scene '{}' named by GameConfig cannot be loaded",
                                config->GameScene));
        // The lines below dereference the loaded scene, and FailStartup does not end the coroutine
        // by itself.
        co_return;
    }
    GameEnterPoint* enterPoint = SceneExtensions::GetRoot<GameEnterPoint>(*scene.LoadedScene());
    if (!enterPoint) {
        FailStartup(fmt::format("the game scene '{}' has no GameEnterPoint on a root object",
                                scene.LoadedScene()->Name()));
        co_return;
    }
    // Init comes before the context is read because it is what sets the context up. Without a
    // context or levels manager no level load is started.
    enterPoint->Init();
    GameContext* context = GameContext::Instance();
    if (LevelsManager* levels = context ? context->GetLevelsManager() : nullptr)
        levels->LoadLevel();
}

// The index is copied now because the manager may have moved on by the time a queued load runs; it
// is -1 without a manager.
LoadingLevel::LoadingLevel(LevelsManager* levelsManager, LevelData levelData, bool isFirstLoad)
    : _levelData(std::move(levelData)), _levelsManager(levelsManager), _isFirstLoad(isFirstLoad),
      _levelIndex(levelsManager ? levelsManager->LevelIndex() : -1) {}

engine::Task LoadingLevel::Load() {
    bool needsLoad = true;
    engine::Scene* levelScene = SceneExtensions::HasSceneBeginningWith(LEVEL_NAME);
    if (levelScene && _isFirstLoad) {
        needsLoad = false; // a level scene open at start-up is used as it is
    } else if (levelScene) {
        // The unload must finish before the load: LoadingScene skips a name that is still loaded,
        // so restarting the same level would otherwise hand back the used scene.
        co_await WaitUntilDone(engine::SceneManager::Get().UnloadSceneAsync(levelScene));
        levelScene = nullptr;
    }
    if (needsLoad) {
        LoadingScene loading(_levelData.SceneName);
        co_await loading.Load();
        levelScene = loading.LoadedScene();
        if (!levelScene && _isFirstLoad)
            FailStartup(
                fmt::format("the first level scene '{}' cannot be loaded", _levelData.SceneName));
    }
    if (!levelScene) co_return;
    // The manager is held by reference object and resolved only after the waits, since it may have
    // gone in the meantime.
    LevelsManager* levels = _levelsManager.Get();
    if (levels) {
        levels->SetCurrentSceneName(levelScene->Name());
        levels->LevelLoaded.Raise();
    }
    // Listeners of LevelLoaded have already run here, so they see the scene before Level::Init,
    // and they are told even when the scene turns out to have no Level.
    Level* level = SceneExtensions::GetRoot<Level>(*levelScene);
    if (!level) {
        engine::Log::Error("LoadingLevel: scene '{}' has no Level on a root object",
                           levelScene->Name());
        co_return;
    }
    level->Init();
    engine::Log::Info("level {} started: {}", _levelIndex, levelScene->Name());
}

} // namespace game
