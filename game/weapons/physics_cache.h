// One hit buffer shared by the hands' reach queries and the area hits: queries run one at a time
// on the main thread and read their hits before the next query starts.
#pragma once
#include "engine/physics/raycast_hit.h"

#include <span>

namespace game::PhysicsCache {

inline constexpr size_t HIT_BUFFER_SIZE = 512;
std::span<engine::RaycastHit> SharedHits();

} // namespace game::PhysicsCache
