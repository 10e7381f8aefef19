// The overlay of every level load: fades in, runs its operations behind the full cover, fades
// out. One fade lasts 1 / _speed seconds whatever the frame rate.
#pragma once
#include "game/flow/async_operation.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace engine::ui {
class CanvasGroup;
}

namespace game {

class SplashScreen : public engine::Behaviour {
    MA_TYPE(SplashScreen)

    // Hides the overlay (alpha 0, not interactable, not blocking input).
    void Init();
    // Starts Executing on this component, after the one still running if any.
    void Execute(AsyncOperations operations);
    // Fade in, the operations, fade out.
    engine::Task Executing(AsyncOperations operations);
    // One fade, in when `show`, out otherwise; the last alpha written is exactly 1 or 0.
    engine::Task ShowSplash(bool show);

    bool IsRunning() const { return IsTaskRunning(_running); }

private:
    engine::Task AfterTask(engine::TaskHandle previous, AsyncOperations operations);

    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    float _speed = 2;
    OperationExecutor _operationExecutor;
    engine::TaskHandle _running;
};

} // namespace game
