// Button: runs its click event list (authored calls, then listeners added at run time) when the
// pointer is pressed and released over it while it is interactable.
//   button->OnClick().AddListener([] { ... });
#pragma once
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
    MA_TYPE(Button)

    EventList& OnClick() { return _onClick; }
    // A click from code: runs the event list if the button is interactable.
    void Click();

    void OnPointerClick(const PointerEventData& e) override;

private:
    EventList _onClick;
};

} // namespace engine::ui
