/*
 * The pointer handlers only record two flags, hovered and pressed. CurrentState derives the state
 * from them and from interactability whenever it is asked, and UpdateVisuals turns that state into
 * a tint, so a change shows at the next UpdateVisuals. The element is registered with the UI
 * service from OnEnable to OnDisable.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_service.h"

namespace engine::ui {

MA_REGISTER_ABSTRACT(Selectable, engine::Behaviour)

void Selectable::Reflect(reflect::TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::_interactable)
        .Field("targetGraphic", &Selectable::_targetGraphic)
        .Field("normalColor", &Selectable::_normalColor)
        .Field("highlightedColor", &Selectable::_highlightedColor)
        .Field("pressedColor", &Selectable::_pressedColor)
        .Field("disabledColor", &Selectable::_disabledColor)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
    return _interactable && EffectiveGroups(gameObject()).interactable;
}

Selectable::State Selectable::CurrentState() const {
    // The order is the priority: disabled hides a press, and a press hides the hover. The flags
    // survive being disabled this way, so an element made interactable again under a resting
    // pointer goes straight to Highlighted.
    if (!IsInteractable()) return State::Disabled;
    if (_pressed) return State::Pressed;
    if (_hovered) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

void Selectable::SetColors(Color normal, Color highlighted, Color pressed, Color disabled) {
    _normalColor = normal;
    _highlightedColor = highlighted;
    _pressedColor = pressed;
    _disabledColor = disabled;
}

void Selectable::UpdateVisuals() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    switch (CurrentState()) {
    case State::Normal: g->SetTint(_normalColor); break;
    case State::Highlighted: g->SetTint(_highlightedColor); break;
    case State::Pressed: g->SetTint(_pressedColor); break;
    case State::Disabled: g->SetTint(_disabledColor); break;
    }
}

void Selectable::OnPointerEnter(const PointerEventData&) { _hovered = true; }
void Selectable::OnPointerExit(const PointerEventData&) { _hovered = false; }
// A press that starts while the element is not interactable is not remembered, so enabling it
// before the release does not make it look pressed.
void Selectable::OnPointerPressed(const PointerEventData&) { _pressed = IsInteractable(); }
void Selectable::OnPointerReleased(const PointerEventData&) { _pressed = false; }

void Selectable::OnEnable() { UiService::Of(gameObject().GetWorld()).Register(this); }

void Selectable::OnDisable() {
    // A disabled behaviour receives no events, so the exit or release that would clear these flags
    // may never arrive. They are cleared before UpdateVisuals so that the graphic is not left with
    // the highlighted or pressed tint.
    _hovered = _pressed = false;
    UpdateVisuals();
    // The service may be absent here, and then there is nothing to unregister from.
    if (auto* ui = gameObject().GetWorld().FindService<UiService>()) ui->Unregister(this);
}

} // namespace engine::ui
