/*
 * Starts the game from the project scene: ProjectEnterPoint initialises the context, which sets up
 * both screens, then hands the UI-scene and game-scene loads to the loading screen.
 */
#include "game/flow/project_context.h"

#include "game/flow/loading_screen.h"
#include "game/flow/scene_operations.h"
#include "game/flow/splash_screen.h"

#include "engine/core/log.h"

namespace game {

MA_REGISTER(ProjectContext, engine::Behaviour)
MA_REGISTER(ProjectEnterPoint, engine::Behaviour)

void ProjectContext::Reflect(engine::reflect::TypeBuilder<ProjectContext>& t) {
    t.Field("LoadingScreen", &ProjectContext::_loadingScreen)
        .Field("SplashScreen", &ProjectContext::_splashScreen);
}

void ProjectEnterPoint::Reflect(engine::reflect::TypeBuilder<ProjectEnterPoint>& t) {
    t.Field("_projectContext", &ProjectEnterPoint::_projectContext);
}

void ProjectContext::Init() {
    _instance = this;
    if (auto* loading = _loadingScreen.Get()) loading->Init();
    if (auto* splash = _splashScreen.Get()) splash->Init();
}

void ProjectEnterPoint::Start() {
    ProjectContext* context = _projectContext.Get();
    LoadingScreen* loading = context ? context->GetLoadingScreen() : nullptr;
    // Checked before Init, so on this error the context does not become Instance through here. A
    // missing splash screen does not stop the start.
    if (!loading) {
        engine::Log::Error(
            "ProjectEnterPoint on '{}': needs a project context with a loading screen",
            gameObject().Name());
        return;
    }
    // Must come before Execute: it hides the overlay and replaces the loading screen's executor,
    // which would disturb a running load.
    context->Init();
    loading->Execute({std::make_shared<LoadingUIScene>(), std::make_shared<LoadingGameScene>()});
}

} // namespace game
