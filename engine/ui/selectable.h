// Selectable: the base of buttons and switches. It follows the pointer (hovered, pressed) and
// tints its target graphic to show its state: normal, highlighted, pressed, or disabled when it
// or a group above it is not interactable. A non-interactable element still catches the
// pointer, so it blocks what lies under it without reacting.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    MA_TYPE(Selectable)

    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Interactable, and allowed by every group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    bool IsHovered() const { return _hovered; }
    State CurrentState() const;

    // The authored target graphic, else the graphic on the same object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Color NormalColor() const { return _normalColor; }
    Color HighlightedColor() const { return _highlightedColor; }
    Color PressedColor() const { return _pressedColor; }
    Color DisabledColor() const { return _disabledColor; }
    void SetColors(Color normal, Color highlighted, Color pressed, Color disabled);

    // Tints the target graphic for the current state (the UI calls it every frame).
    void UpdateVisuals();

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerPressed(const PointerEventData& e) override;
    void OnPointerReleased(const PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Selectable() = default;

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor{1, 1, 1, 1};
    Color _highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _hovered = false;
    bool _pressed = false;
};

} // namespace engine::ui
