/*
 * Runs start-up operations one after another in a task, covering the screen meanwhile and moving a
 * progress bar after each one ends.
 */
#include "game/flow/loading_screen.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace game {

MA_REGISTER(LoadingScreen, engine::Behaviour)

void LoadingScreen::Reflect(engine::reflect::TypeBuilder<LoadingScreen>& t) {
    t.Field("_canvasGroup", &LoadingScreen::_canvasGroup).Field("_image", &LoadingScreen::_image);
}

void LoadingScreen::Init() {
    _operationExecutor = OperationExecutor();
    SetShown(false);
}

void LoadingScreen::Execute(AsyncOperations operations) {
    StartTask(Executing(std::move(operations)));
}

// The list is taken by value so that the coroutine owns it across its suspensions.
engine::Task LoadingScreen::Executing(AsyncOperations operations) {
    SetShown(true);
    SetFill(0);
    size_t completed = 0;
    for (auto& operation : operations) {
        AsyncOperations single(1, operation); // a named list: braced lists in co_await trip GCC 12
        co_await _operationExecutor.Execute(std::move(single));
        ++completed;
        // With four operations the bar steps 0.25, 0.5, 0.75, 1; an empty list skips the loop, so
        // nothing is divided by zero.
        SetFill(float(completed) / float(operations.size()));
    }
    SetShown(false);
}

// The overlay blocks input while shown but is never interactable itself.
void LoadingScreen::SetShown(bool shown) {
    // Set even without a canvas group, because SplashScreen reads it through IsShown to skip its
    // fade in.
    _shown = shown;
    if (auto* group = _canvasGroup.Get()) {
        group->SetAlpha(shown ? 1.f : 0.f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(shown);
    }
}

void LoadingScreen::SetFill(float fill) {
    if (auto* image = _image.Get()) image->SetFillAmount(fill);
}

} // namespace game
