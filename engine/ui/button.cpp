#include "engine/ui/button.h"

namespace engine::ui {

MA_REGISTER(Button, engine::ui::Selectable)

void Button::Reflect(reflect::TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::_onClick).Method("Click", &Button::Click);
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // A copy, so a call may destroy the button (even at once) while the list runs.
    EventList calls = _onClick;
    calls.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

} // namespace engine::ui
