#include "game/flow/app_setup.h"

#include "game/flow/game_config.h"

#include "engine/core/application.h"
#include "engine/core/time.h"

namespace game {

namespace {
const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::AfterFirstScene,
                                        &AppSetup::Init);
    return true;
}();
} // namespace

void AppSetup::Init() {
    if (auto* config = ApplicationConfig::InstanceOrNull())
        SetTargetFrameRate(config->TargetFrameRate);
}

void AppSetup::SetTargetFrameRate(int frameRate) { engine::Time::SetTargetFrameRate(frameRate); }

} // namespace game
