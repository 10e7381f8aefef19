// The configuration assets of the game flow: scene names and the level order, the delays of
// the level loop, the frame rate, and the loader scene's target.
#pragma once
#include "game/base/object_config.h"

#include <string>

namespace game {

class LevelsOrderConfig;

class GameConfig final : public ObjectConfig<GameConfig> {
    MA_TYPE(GameConfig)
    std::string GameScene;
    std::string UIScene;
    engine::Ref<game::LevelsOrderConfig> LevelsOrderConfig;
};

class GameLoopDelaysConfig final : public ObjectConfig<GameLoopDelaysConfig> {
    MA_TYPE(GameLoopDelaysConfig)
    float AfterWin = 1.5f; // seconds between the win and the win popup
    float AfterLose = 1.f; // seconds between the loss and the lose popup
};

class ApplicationConfig final : public ObjectConfig<ApplicationConfig> {
    MA_TYPE(ApplicationConfig)
    int32_t TargetFrameRate = 60;
};

class LoadingConfig final : public ObjectConfig<LoadingConfig> {
    MA_TYPE(LoadingConfig)
    std::string GameSceneName;
};

} // namespace game
