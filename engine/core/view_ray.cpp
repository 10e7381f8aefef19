/*
 * Holds one finder for the whole process and passes queries to it; setting another replaces it.
 */
#include "engine/core/view_ray.h"

namespace engine {
namespace {
ViewRayFinder g_finder = nullptr;
} // namespace

void SetViewRayFinder(ViewRayFinder finder) { g_finder = finder; }

std::optional<ViewRay> MainViewRay(World& world, Vec2 screenPoint) {
    return g_finder ? g_finder(world, screenPoint) : std::nullopt;
}

} // namespace engine
