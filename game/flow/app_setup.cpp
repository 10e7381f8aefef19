#include "game/flow/app_setup.h"

#include "game/flow/first_scene_entry.h"
#include "game/flow/game_config.h"
#include "game/flow/project_context.h"
#include "game/flow/startup_failure.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <fmt/format.h>

namespace game {

namespace {

// The game starts from the project scene's entry point (or a loader scene before it); a build
// that begins with another scene (a level placed first) would show it and do nothing else.
void CheckFirstScene() {
    engine::World& world = engine::World::Current();
    if (world.FindObjectOfType<IFirstSceneEntry>(/*includeInactive=*/true)) return;
    engine::Scene* first = world.ActiveScene();
    FailStartup(fmt::format("the first scene of build.json, '{}', has no ProjectEnterPoint: list "
                            "the Project scene (or the Loader scene) first",
                            first ? first->Name() : std::string("?")));
}

const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::AfterFirstScene,
                                        &AppSetup::Init);
    engine::Application::AddStartupHook(engine::Application::StartupPhase::AfterFirstScene,
                                        &CheckFirstScene);
    return true;
}();

} // namespace

void AppSetup::Init() {
    if (auto* config = ApplicationConfig::InstanceOrNull())
        SetTargetFrameRate(config->TargetFrameRate);
}

void AppSetup::SetTargetFrameRate(int frameRate) { engine::Time::SetTargetFrameRate(frameRate); }

} // namespace game
