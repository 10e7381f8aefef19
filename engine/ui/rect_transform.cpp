/*
 * The rectangle queries all start from the frame that ResolveFrame gives for the object: the local
 * one takes its rectangle as it is, the canvas one takes its bounds, and the screen one converts
 * the corners of the canvas one. No result is stored here, so a caller that needs one several
 * times should keep it.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace engine::ui {

MA_REGISTER(RectTransform, engine::Component)

void RectTransform::Reflect(reflect::TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("sizeDelta", &RectTransform::_sizeDelta)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition);
}

Rect RectTransform::LocalRect() const {
    auto frame = ResolveFrame(gameObject());
    return frame ? frame->rect : Rect{};
}

Rect RectTransform::CanvasRect() const {
    auto frame = ResolveFrame(gameObject());
    return frame ? CanvasBounds(*frame) : Rect{};
}

Rect RectTransform::ScreenRect() const {
    Rect r = CanvasRect();
    // Outside a canvas both corners are the same point, so the result still has no size, though it
    // lies wherever the canvas origin maps to.
    return Rect{Screen::ReferenceToScreen(r.min), Screen::ReferenceToScreen(r.max)};
}

} // namespace engine::ui
