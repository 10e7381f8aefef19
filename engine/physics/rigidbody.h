// Rigidbody: makes its object (and the colliders on it and below it, up to the next body) move
// under physics. Dynamic bodies are simulated and write their placement back to the transform
// after each step; kinematic bodies follow their transform (or MovePosition) and push dynamic
// bodies out of the way. Setting Position/Rotation places the body at once (a teleport).
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;
struct PhysicsAccess;

// Axes a body may not move along or turn about (world axes); flags combine.
enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // units/s², over the next step, whatever the mass
    Impulse,        // newton-seconds, now
    VelocityChange, // units/s, now, whatever the mass
};

// What the physics world keeps per registered body.
struct RigidbodyState {
    RigidbodyState();
    ~RigidbodyState();
    PhysicsWorld* world = nullptr;
    int tag = 0; // unique per registration, for the pair filter
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound; // used with zero or several parts
    std::vector<Collider*> parts;              // solid colliders, in attachment order
    Vec3 offsetPosition{0};                    // the body's mass frame in its object's frame
    Quat offsetRotation{1, 0, 0, 0};
    Vec3 unitInertia{1}; // inertia for a mass of 1
    uint64_t syncedVersion = ~0ull;
    bool dirty = false;
    bool inWorld = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0};
    Quat moveRotation{1, 0, 0, 0};
    Vec3 stepStartVelocity{0};
    Vec3 stepStartAngularVelocity{0};
};

class Rigidbody final : public Behaviour {
    MA_TYPE(Rigidbody)
    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    // The object's world placement as the physics scene has it.
    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    // Moves there during the next step: a kinematic body travels with the matching velocity (and
    // pushes what it meets), a dynamic one is placed there.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    float Speed() const;
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    Vec3 WorldCenterOfMass() const;

    // Ignored by kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddImpulse(const Vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsAccess;
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    RigidbodyState _physics;
};

} // namespace engine
