/*
 * Computes element rectangles and their placement in canvas units. RootFrame starts the chain at
 * the canvas and ChildFrame derives each child from its parent's frame, so a top-down walk can
 * pass frames along. ResolveFrame serves a single object instead: it finds the outermost canvas,
 * then recurses from the object up to it and composes the frames on the way back. Each frame has
 * its origin at the element's pivot.
 */
#include "engine/ui/layout.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/exact_component.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// The Transform's scale and rotation about Z, around the pivot at `origin`.
Placement LocalPlacement(Vec2 origin, const Transform& t) {
    // The factors are multiplied as translation, rotation, scale, so a point is scaled first, then
    // turned, then moved to the pivot. Identity rotation and unit scale skip their matrix product.
    Placement m(1.f);
    m[2] = glm::vec3(origin, 1.f);
    Quat q = t.LocalRotation();
    if (q != Quat(1, 0, 0, 0)) {
        float radians = math::EulerAngles(q).z * math::DEG2RAD;
        float c = std::cos(radians), s = std::sin(radians);
        Placement r(1.f);
        r[0] = glm::vec3(c, s, 0);
        r[1] = glm::vec3(-s, c, 0);
        m = m * r;
    }
    Vec3 scale = t.LocalScale();
    if (scale.x != 1.f || scale.y != 1.f) {
        Placement s(1.f);
        s[0][0] = scale.x;
        s[1][1] = scale.y;
        m = m * s;
    }
    return m;
}

} // namespace

LayoutFrame RootFrame(const Canvas& canvas) {
    // A screen canvas ignores any RectTransform of its own.
    if (!canvas.IsWorldSpace()) return LayoutFrame{Rect{Vec2(0), Screen::CanvasSize()}};
    const auto* rt = ExactComponent<RectTransform>(canvas.gameObject());
    Vec2 size = rt ? rt->SizeDelta() : Vec2(100.f);
    Vec2 pivot = rt ? rt->Pivot() : Vec2(0.5f);
    return LayoutFrame{Rect{-pivot * size, (Vec2(1.f) - pivot) * size}};
}

LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child) {
    const auto* rt = ExactComponent<RectTransform>(child);
    Vec2 anchorMin = rt ? rt->AnchorMin() : Vec2(0.f);
    Vec2 anchorMax = rt ? rt->AnchorMax() : Vec2(1.f);
    Vec2 pivot = rt ? rt->Pivot() : Vec2(0.5f);
    Vec2 sizeDelta = rt ? rt->SizeDelta() : Vec2(0.f);
    Vec2 anchored = rt ? rt->AnchoredPosition() : Vec2(0.f);

    Vec2 parentSize = parent.rect.Size();
    // Anchors are fractions of the parent: with a parent 400 wide, anchors 0.25 and 0.75 and a
    // size delta of 10, the width is 0.5 * 400 + 10 = 210. Equal anchors leave just the size
    // delta.
    Vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    Vec2 pivotInParent =
        parent.rect.min + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize + anchored;
    LayoutFrame frame;
    // The rectangle is laid out around the pivot at (0, 0), so a width of 210 with pivot 0.5 runs
    // from -105 to 105, and rotation and scale act about the pivot.
    frame.rect = Rect{-pivot * size, (Vec2(1.f) - pivot) * size};
    frame.toCanvas = parent.toCanvas * LocalPlacement(pivotInParent, child.transform());
    return frame;
}

Canvas* OwningCanvas(const GameObject& object) {
    Canvas* found = nullptr;
    // The walk does not stop at the first hit: later matches overwrite earlier ones, so nested
    // canvases give way to the outermost.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* c = ExactComponent<Canvas>(*o)) found = c;
    return found;
}

static LayoutFrame FrameUnder(const Canvas& canvas, const GameObject& object) {
    // The recursion ends only here, so the object must be the canvas's own or lie below it;
    // OwningCanvas guarantees that for ResolveFrame.
    if (&object == &canvas.gameObject()) return RootFrame(canvas);
    return ChildFrame(FrameUnder(canvas, *object.Parent()), object);
}

std::optional<LayoutFrame> ResolveFrame(const GameObject& object) {
    Canvas* canvas = OwningCanvas(object);
    if (!canvas) return std::nullopt;
    return FrameUnder(*canvas, object);
}

Rect CanvasBounds(const LayoutFrame& frame) {
    const Rect& r = frame.rect;
    // All four corners are needed, since under rotation any of them can be the extreme: a 2 x 2
    // square turned by 45 degrees about its centre spans about 2.83 each way.
    Vec2 corners[4] = {Apply(frame.toCanvas, r.min), Apply(frame.toCanvas, {r.max.x, r.min.y}),
                       Apply(frame.toCanvas, r.max), Apply(frame.toCanvas, {r.min.x, r.max.y})};
    Rect out{corners[0], corners[0]};
    for (Vec2 c : corners) {
        out.min = glm::min(out.min, c);
        out.max = glm::max(out.max, c);
    }
    return out;
}

} // namespace engine::ui
