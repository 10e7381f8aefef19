// A ray: an origin and a unit direction (camera rays through the screen, physics casts).
#pragma once
#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
