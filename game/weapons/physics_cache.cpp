/*
 * Hands out a view of one static array, which later queries overwrite.
 */
#include "game/weapons/physics_cache.h"

#include <array>

namespace game::PhysicsCache {

std::span<engine::RaycastHit> SharedHits() {
    static std::array<engine::RaycastHit, HIT_BUFFER_SIZE> hits{};
    return hits;
}

} // namespace game::PhysicsCache
