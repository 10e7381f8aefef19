// The start-up overlay: shown while a list of operations runs, with a progress bar that
// advances by whole operations, hidden as soon as the last one ends.
#pragma once
#include "game/flow/async_operation.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace engine::ui {
class CanvasGroup;
class Image;
} // namespace engine::ui

namespace game {

class LoadingScreen : public engine::Behaviour {
    MA_TYPE(LoadingScreen)

    // Hides the overlay (alpha 0, not interactable, not blocking input).
    void Init();
    // Starts Executing on this component.
    void Execute(AsyncOperations operations);
    // Shows the overlay, runs the operations one by one setting the fill to done / count after
    // each, and hides it in the step that sets the fill to 1.
    engine::Task Executing(AsyncOperations operations);
    // Whether the overlay covers the screen (from Executing's start to its last operation's end).
    bool IsShown() const { return _shown; }

private:
    void SetShown(bool shown);
    void SetFill(float fill);

    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ui::Image> _image;
    OperationExecutor _operationExecutor;
    bool _shown = false;
};

} // namespace game
