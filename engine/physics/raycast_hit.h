// What ray, sphere and box casts write per collider they meet.
#pragma once
#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query meets triggers: as PhysicsSettings::QueriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Pointers stay valid until the end of the frame (destruction happens there).
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, or nullptr when static
    Transform* transform = nullptr; // the collider's own transform
    Vec3 point{0};                  // world point of contact
    // Surface normal at the point; for colliders already touching the shape where a cast
    // starts, the reverse of the cast direction.
    Vec3 normal{0};
    float distance = 0; // along the cast; 0 for colliders touching its start
};

} // namespace engine
