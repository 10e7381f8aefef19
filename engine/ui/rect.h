// Rectangles and 2D placements of the user interface, in canvas units (+Y up).
#pragma once
#include "engine/core/math.h"

namespace engine::ui {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const Rect&) const = default;
};

// Local -> canvas: p' = M * (p, 1). Scale and rotation of elements make it more than a shift.
using Placement = glm::mat3;

inline Vec2 Apply(const Placement& m, Vec2 p) { return Vec2(m * glm::vec3(p, 1.f)); }

} // namespace engine::ui
