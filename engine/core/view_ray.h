// The main camera's ray through a screen point, for code below the renderer that owns the
// cameras (the input's press over a collider). The camera's module provides the finder when it
// is linked; without it there is no camera, so no ray.
#pragma once
#include "engine/core/math.h"
#include "engine/core/ray.h"

#include <optional>

namespace engine {

class World;

struct ViewRay {
    Ray ray;      // from the near plane into the scene
    float length; // how far the camera sees along it
};

using ViewRayFinder = std::optional<ViewRay> (*)(World& world, Vec2 screenPoint);

void SetViewRayFinder(ViewRayFinder finder);
// Screen points are pixels from the bottom-left corner; nullopt when the world has no camera.
std::optional<ViewRay> MainViewRay(World& world, Vec2 screenPoint);

} // namespace engine
