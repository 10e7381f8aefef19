// RectMask: a clipping mask. What the elements under it draw is cut to its rectangle (the
// axis-aligned bounds of its frame on the canvas), and the pointer reaches them only inside it:
// a scrolling list or a paged panel shows only what lies in its window. Masks inside masks
// clip to the overlap of both. The mask's own graphics are not clipped by it.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace engine::ui {

class RectMask final : public Behaviour {
    MA_TYPE(RectMask)
};

} // namespace engine::ui
