// Rectangle layout: where each element of a canvas lies, computed from the canvas root down.
#pragma once
#include "engine/ui/rect.h"

#include <optional>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

// An element's rectangle in its own frame, and the placement of that frame in canvas units.
struct LayoutFrame {
    Rect rect;
    Placement toCanvas{1.f};
};

// A screen canvas covers (0,0)-(Screen::CanvasSize()); a world-space canvas is its RectTransform's
// size around its pivot.
LayoutFrame RootFrame(const Canvas& canvas);
// A child inside its parent; without a RectTransform the child fills its parent.
LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child);
// The root-most canvas on or above the object; nullptr outside any canvas.
Canvas* OwningCanvas(const GameObject& object);
// The object's frame, resolved now by walking from its canvas down.
std::optional<LayoutFrame> ResolveFrame(const GameObject& object);
// The axis-aligned bounds of the frame's rectangle in canvas units.
Rect CanvasBounds(const LayoutFrame& frame);

} // namespace engine::ui
