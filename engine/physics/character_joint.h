// CharacterJoint: a ball joint with a twist range and a swing cone, between the Rigidbody on its
// own object and `connectedBody` (the ragdoll's joint of a bone to its parent bone). The joint's
// frame sits at `anchor` in the object's space: `axis` is the twist axis, `swingAxis` the axis of
// swing 1, and swing 2 turns about the axis normal to both. Twist is the turn of this body
// relative to the connected one about `axis`, kept within [lowTwistLimit, highTwistLimit]
// degrees; the swings stay within their limits. A limit of 0 locks that motion. The connected
// body's side of the frame is fixed where it is when the joint is first built. Without a
// connected body the joint does nothing.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <memory>

class btConeTwistConstraint;

namespace engine {

class Rigidbody;
struct PhysicsAccess;

// A joint limit in degrees. Bounciness and contactDistance are kept for content; the solver
// uses soft limits of its own.
struct SoftJointLimit {
    MA_TYPE(SoftJointLimit)
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
};

struct CharacterJointState {
    CharacterJointState();
    ~CharacterJointState();
    bool registered = false;
    bool dirty = false;
    std::unique_ptr<btConeTwistConstraint> constraint;
    Rigidbody* builtBody = nullptr; // bodies the constraint was built between
    Rigidbody* builtConnected = nullptr;
    // The connected body's side of the frame in its object's space, fixed at the first build.
    bool hasConnectedFrame = false;
    Vec3 connectedAnchor{0};
    Quat connectedRotation{1, 0, 0, 0};
};

class CharacterJoint final : public Behaviour {
    MA_TYPE(CharacterJoint)
    CharacterJoint() = default;
    ~CharacterJoint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    Vec3 Anchor() const { return _anchor; }
    void SetAnchor(const Vec3& anchor);
    Vec3 Axis() const { return _axis; }
    void SetAxis(const Vec3& axis);
    Vec3 SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vec3& axis);

    const SoftJointLimit& LowTwistLimit() const { return _lowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& HighTwistLimit() const { return _highTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing1Limit() const { return _swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing2Limit() const { return _swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    // Whether the two joined bodies collide with each other (off by default).
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsAccess;
    void Rebuild(); // frames or bodies changed

    Ref<Rigidbody> _connectedBody;
    Vec3 _anchor{0};
    Vec3 _axis{1, 0, 0};
    Vec3 _swingAxis{0, 1, 0};
    SoftJointLimit _lowTwistLimit{-20};
    SoftJointLimit _highTwistLimit{70};
    SoftJointLimit _swing1Limit{40};
    SoftJointLimit _swing2Limit{40};
    bool _enableCollision = false;
    CharacterJointState _physics;
};

} // namespace engine
