// Collision: what OnCollisionEnter/Stay/Exit receive, seen from the receiving side.
#pragma once
#include "engine/core/math.h"

#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};       // from the other collider towards this one
    float separation = 0; // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // its body, or nullptr when static
    Collider* thisCollider = nullptr; // the receiver's own collider of the pair
    // Velocity of the other side relative to this one at the first contact, at the start of
    // the step (before the contact was resolved).
    Vec3 relativeVelocity{0};
    Vec3 impulse{0};                        // total impulse the step applied to this side
    std::span<const ContactPoint> contacts; // valid during the call; empty on exit

    GameObject& gameObject() const; // the other collider's object
    Transform& transform() const;
};

} // namespace engine
