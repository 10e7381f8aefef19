/*
 * Ties the object's Rigidbody to a connected one with a Bullet cone-twist constraint. Enabling and
 * disabling add the joint to the physics scene and remove it; the setters store a value and, while
 * the joint is registered, mark it dirty. Rebuild then makes the constraint anew from the current
 * fields. The state in _physics holds the constraint, the two bodies it was built for and the
 * joint frame on the connected side, which outlives a rebuild.
 */
#include "engine/physics/character_joint.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

#include <algorithm>

namespace engine {

MA_REGISTER(SoftJointLimit, reflect::NoBase)
MA_REGISTER(CharacterJoint, Behaviour)

void SoftJointLimit::Reflect(reflect::TypeBuilder<SoftJointLimit>& t) {
    t.Field("limit", &SoftJointLimit::limit)
        .Field("bounciness", &SoftJointLimit::bounciness)
        .Field("contactDistance", &SoftJointLimit::contactDistance);
}

void CharacterJoint::Reflect(reflect::TypeBuilder<CharacterJoint>& t) {
    t.Field("connectedBody", &CharacterJoint::_connectedBody)
        .Field("anchor", &CharacterJoint::_anchor)
        .Field("axis", &CharacterJoint::_axis)
        .Field("swingAxis", &CharacterJoint::_swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::_lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::_highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::_swing1Limit)
        .Field("swing2Limit", &CharacterJoint::_swing2Limit)
        .Field("enableCollision", &CharacterJoint::_enableCollision);
}

// Defined here, where the Bullet constraint type is complete, as destroying the constraint needs
// it.
CharacterJointState::CharacterJointState() = default;
CharacterJointState::~CharacterJointState() = default;

namespace {

PhysicsWorld::Impl& SceneOf(const Component& c) {
    return c.gameObject().GetWorld().GetService<PhysicsWorld>().Internals();
}

// A right-handed frame with x along `axis` and z along `swing` (made normal to x).
btMatrix3x3 JointBasis(Vec3 x, Vec3 z) {
    // An axis of almost no length cannot be normalised, so X stands in for it.
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : Vec3(1, 0, 0);
    // Takes out the part of z along x: x = (1, 0, 0) and z = (1, 0, 1) leave (0, 0, 1). If nothing
    // is left the two were parallel, and a cross product with Y, or with X when x itself is close
    // to Y, supplies a normal.
    z -= x * glm::dot(z, x);
    if (glm::length(z) < 1e-6f)
        z = glm::cross(x, std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    z = glm::normalize(z);
    Vec3 y = glm::cross(z, x);
    // The constructor takes rows, so this order makes x, y and z the columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

} // namespace

CharacterJoint::~CharacterJoint() {
    // A joint destroyed while registered must leave the scene, which would otherwise keep
    // referring to it.
    if (_physics.registered) SceneOf(*this).Remove(*this);
}

void CharacterJoint::OnEnable() { SceneOf(*this).Add(*this); }

void CharacterJoint::OnDisable() { SceneOf(*this).Remove(*this); }

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody.Reset(body);
    // The stored frame belongs to the old body. Dropping it makes the next Rebuild measure a new
    // one from the poses at that time; the anchor and axis setters do the same.
    _physics.hasConnectedFrame = false;
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::SetAnchor(const Vec3& anchor) {
    _anchor = anchor;
    _physics.hasConnectedFrame = false;
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::SetAxis(const Vec3& axis) {
    _axis = axis;
    _physics.hasConnectedFrame = false;
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::SetSwingAxis(const Vec3& axis) {
    _swingAxis = axis;
    _physics.hasConnectedFrame = false;
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit) {
    // Limits are angles within the joint frames, so the stored connected frame stays. Dropping it
    // would make a joint that is bent at this moment take that pose as its rest.
    _lowTwistLimit = limit;
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit) {
    _highTwistLimit = limit;
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    _swing1Limit = limit;
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    _swing2Limit = limit;
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    // Bullet takes the collision flag when the constraint is added, so a change needs a rebuild.
    if (_physics.registered) SceneOf(*this).MarkDirty(*this);
}

void CharacterJoint::Rebuild() {
    CharacterJointState& s = _physics;
    PhysicsWorld::Impl& scene = SceneOf(*this);
    // The dynamics world holds a plain pointer, so the old constraint must leave it before the
    // assignment further down destroys it. A null builtBody means none is in the world, which
    // holds after each early return below.
    if (s.builtBody) scene.dynamics.removeConstraint(s.constraint.get());
    s.builtBody = s.builtConnected = nullptr;

    Rigidbody* self = GetComponent<Rigidbody>();
    if (!self) {
        Log::Error("CharacterJoint on '{}': the object has no Rigidbody; the joint does nothing",
                   transform().Path());
        return;
    }
    Rigidbody* other = ConnectedBody();
    if (!PhysicsAccess::Of(*self).world || !other || other == self ||
        !PhysicsAccess::Of(*other).world)
        return;

    const Transform& t = transform();
    // The joint frame in world space, taken from this object's present pose.
    btTransform jointFrame(
        JointBasis(t.TransformDirection(_axis), t.TransformDirection(_swingAxis)),
        ToBt(t.TransformPoint(_anchor)));
    // Measured once, relative to the connected object. Later rebuilds, such as after a limit
    // change, reuse it, so bodies that have drifted apart are pulled back together instead of
    // having the drift accepted as the new rest.
    if (!s.hasConnectedFrame) {
        const Transform& o = other->transform();
        btTransform local = ToBt(o.Position(), o.Rotation()).inverse() * jointFrame;
        s.connectedAnchor = FromBt(local.getOrigin());
        s.connectedRotation = FromBt(local.getRotation());
        s.hasConnectedFrame = true;
    }
    // A joint between two bodies that move nothing is not needed; it is built once either
    // turns dynamic.
    scene.Reconsider(*self);
    scene.Reconsider(*other);
    if (!PhysicsAccess::Of(*self).inWorld || !PhysicsAccess::Of(*other).inWorld) return;
    const RigidbodyState& os = PhysicsAccess::Of(*other);
    // Bullet wants each frame relative to its body, whose origin can be offset from the object's.
    // Both sides therefore go through the body transform or the stored offset rather than the
    // object's transform alone.
    btTransform frameA =
        scene.BodyTransformFor(*self, t.Position(), t.Rotation()).inverse() * jointFrame;
    btTransform frameB = ToBt(os.offsetPosition, os.offsetRotation).inverse() *
                         ToBt(s.connectedAnchor, s.connectedRotation);

    // Bullet's twist range is symmetric: turn this side's frame to the middle of [low, high].
    float low = std::min(_lowTwistLimit.limit, _highTwistLimit.limit);
    // Taking the smaller and the larger accepts limits entered in either order. With -20 and 70
    // the frame turns by -25 degrees about its x axis, and the twist span set below is 45 degrees
    // to each side.
    float high = std::max(_lowTwistLimit.limit, _highTwistLimit.limit);
    btQuaternion middle(btVector3(1, 0, 0), glm::radians(-0.5f * (low + high)));
    frameA.setBasis(frameA.getBasis() * btMatrix3x3(middle));

    s.constraint = std::make_unique<btConeTwistConstraint>(*PhysicsAccess::Of(*self).body, *os.body,
                                                           frameA, frameB);
    // Negative swing limits count as 0, which locks that swing.
    s.constraint->setLimit(glm::radians(std::max(_swing1Limit.limit, 0.f)),
                           glm::radians(std::max(_swing2Limit.limit, 0.f)),
                           glm::radians(0.5f * (high - low)));
    // The second argument turns collisions between the linked bodies off, hence the negation.
    scene.dynamics.addConstraint(s.constraint.get(), !_enableCollision);
    // Set only once the constraint is in the world, so that the next Rebuild knows to remove it.
    s.builtBody = self;
    s.builtConnected = other;
}

} // namespace engine
