// RectTransform: the rectangle of a user-interface element inside its parent's rectangle.
// Anchors (fractions of the parent's rectangle) give the corners the element follows; the size
// delta is what the element adds to the anchored span; the anchored position moves the pivot
// from its anchored place. With equal anchors the element has a fixed size (sizeDelta) placed
// at the anchor point; with anchors 0 and 1 it stretches with its parent.
// The object's Transform adds scale and rotation about Z around the pivot (tweens use them).
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class RectTransform final : public Component {
    MA_TYPE(RectTransform)

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vec2 v) { _pivot = v; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }
    void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }

    // Resolved now, from the canvas down; an element outside any canvas reads as empty.
    Rect LocalRect() const; // in the element's own frame (the pivot at the origin)
    Vec2 Size() const { return LocalRect().Size(); }
    Rect CanvasRect() const; // bounding box in the canvas's units
    Rect ScreenRect() const; // screen pixels (bottom-left origin) for screen canvases

private:
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _sizeDelta{100.f};
    Vec2 _anchoredPosition{0.f};
};

} // namespace engine::ui
