// Toggle: an on/off switch. A click flips it; every change of the value runs the authored
// onValueChanged calls (a call without "arg" on a bool method receives the new value) and
// raises ValueChanged(isOn)
// for run-time listeners. The optional
// graphic (a check mark) is shown only while it is on.
#pragma once
#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
    MA_TYPE(Toggle)

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on); // notifies when the value changes
    void SetIsOnWithoutNotify(bool on);
    EventList& OnValueChanged() { return _onValueChanged; }
    Signal<bool>& ValueChanged() { return _valueChanged; }
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;

private:
    void ShowGraphic();

    bool _isOn = true;
    Ref<Graphic> _graphic;
    EventList _onValueChanged{reflect::ArgKind::Bool}; // calls without "arg" get the new value
    Signal<bool> _valueChanged;
};

} // namespace engine::ui
