/*
 * An on/off switch that shows its state through an optional graphic. Clicks and SetIsOn both end
 * in SetIsOnWithoutNotify, which stores the value and updates the graphic before listeners run, so
 * they see the new state.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine::ui {

MA_REGISTER(Toggle, engine::ui::Selectable)

void Toggle::Reflect(reflect::TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::_isOn)
        .Field("graphic", &Toggle::_graphic)
        .Field("onValueChanged", &Toggle::_onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again is silent, so listeners that set each other's switches to
    // the same value do not loop.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    // Copies, so a listener may destroy the switch (even at once) while they run.
    Ref<Toggle> self(this);
    EventList calls = _onValueChanged;
    calls.Invoke(reflect::Arg(on));
    if (!self) return;
    Signal<bool> listeners = _valueChanged;
    listeners.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    // The click flips the value through SetIsOn, so it notifies exactly as a call from code does.
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

} // namespace engine::ui
