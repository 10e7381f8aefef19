/*
 * Registers the flow's configuration types and binds their members to the field names used by
 * reflection.
 */
#include "game/flow/game_config.h"

#include "game/flow/levels_manager.h"

namespace game {

MA_REGISTER(GameConfig, ObjectConfigBase)
MA_REGISTER(GameLoopDelaysConfig, ObjectConfigBase)
MA_REGISTER(ApplicationConfig, ObjectConfigBase)
MA_REGISTER(LoadingConfig, ObjectConfigBase)

void GameConfig::Reflect(engine::reflect::TypeBuilder<GameConfig>& t) {
    // The strings are separate from the C++ names: renaming a member leaves the reflected name as
    // it was.
    t.Field("GameScene", &GameConfig::GameScene)
        .Field("UIScene", &GameConfig::UIScene)
        .Field("LevelsOrderConfig", &GameConfig::LevelsOrderConfig);
}

void GameLoopDelaysConfig::Reflect(engine::reflect::TypeBuilder<GameLoopDelaysConfig>& t) {
    // GameStatesManager reads both as seconds. Without this asset it waits 0 s, not the member
    // defaults of 1.5 and 1.
    t.Field("AfterWin", &GameLoopDelaysConfig::AfterWin)
        .Field("AfterLose", &GameLoopDelaysConfig::AfterLose);
}

void ApplicationConfig::Reflect(engine::reflect::TypeBuilder<ApplicationConfig>& t) {
    t.Field("TargetFrameRate", &ApplicationConfig::TargetFrameRate);
}

void LoadingConfig::Reflect(engine::reflect::TypeBuilder<LoadingConfig>& t) {
    t.Field("GameSceneName", &LoadingConfig::GameSceneName);
}

} // namespace game
