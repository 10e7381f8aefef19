#include "game/flow/splash_screen.h"

#include "game/flow/loading_screen.h"
#include "game/flow/project_context.h"

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

#include <algorithm>

namespace game {

MA_REGISTER(SplashScreen, engine::Behaviour)

void SplashScreen::Reflect(engine::reflect::TypeBuilder<SplashScreen>& t) {
    t.Field("_canvasGroup", &SplashScreen::_canvasGroup).Field("_speed", &SplashScreen::_speed);
}

void SplashScreen::Init() {
    _operationExecutor = OperationExecutor();
    if (auto* group = _canvasGroup.Get()) {
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

// A load asked for while another runs waits for it, so two level loads never interleave
// their unloads and loads.
void SplashScreen::Execute(AsyncOperations operations) {
    _running = StartTask(AfterTask(_running, std::move(operations)));
}

engine::Task SplashScreen::AfterTask(engine::TaskHandle previous, AsyncOperations operations) {
    while (IsTaskRunning(previous)) co_await engine::NextFrame{};
    co_await Executing(std::move(operations));
}

engine::Task SplashScreen::Executing(AsyncOperations operations) {
    co_await ShowSplash(true);
    co_await _operationExecutor.Execute(std::move(operations));
    co_await ShowSplash(false);
}

namespace {

// The first level of a run is loaded while the loading screen still covers everything: nothing
// of the game has been seen yet, so there is nothing to fade from.
bool BehindLoadingScreen() {
    ProjectContext* context = ProjectContext::Instance();
    LoadingScreen* loading = context ? context->GetLoadingScreen() : nullptr;
    return loading && loading->IsShown();
}

} // namespace

// Unscaled frame time: the cover must come and go even while the game's time is paused
// (a restart from a paused game would otherwise leave the screen covered for good). A speed
// that is not positive fades at once, and so does a fade in behind the loading screen: fading
// in there, from the moment the loading screen hid, let the interface show through for half a
// second before the splash covered it.
engine::Task SplashScreen::ShowSplash(bool show) {
    if (auto* group = _canvasGroup.Get()) {
        group->SetInteractable(show);
        group->SetBlocksRaycasts(show);
    }
    float progress = show && BehindLoadingScreen() ? 1.f : 0.f;
    do {
        progress += _speed > 0 ? engine::Time::UnscaledDeltaTime() * _speed : 1.f;
        float a = std::clamp(progress, 0.f, 1.f);
        if (auto* group = _canvasGroup.Get()) group->SetAlpha(show ? a : 1 - a);
        co_await engine::NextFrame{};
    } while (progress < 1);
}

} // namespace game
