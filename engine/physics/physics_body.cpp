// Building the Bullet side of colliders and bodies: own objects for static colliders and
// triggers, one shape per body (the single part itself, or a compound of several) placed at the
// body's centre of mass, and the motion settings.
#include "engine/physics/physics_internal.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine {
namespace {

// Below these speeds (units/s, radians/s) for two seconds a dynamic body falls asleep.
constexpr float SLEEP_LINEAR_SPEED = 0.1f;
constexpr float SLEEP_ANGULAR_SPEED = 0.1f;

// Drag scales velocity by 1 / (1 + drag * dt) per step; Bullet's damping d scales it by
// (1 - d)^dt.
float DampingFactor(float drag, float dt) {
    // Solving (1 - d)^dt = 1 / (1 + drag * dt) for d gives the formula below. With drag 1 and dt
    // 0.02 it is 1 - 1.02^-50, about 0.63. The early return also keeps dt = 0 out of the division.
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

// Volume of the shape's bounding box, used as its share of the body's mass. The floor keeps flat
// shapes above zero, so the sum that BuildBody divides by is never zero.
float AabbVolume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 d = hi - lo;
    return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

} // namespace

// Placeholder shared by the bodies that have no solid part, since a Bullet body needs some shape.
// It is static, so it outlives each body that points at it.
btCollisionShape& EmptyBodyShape() {
    static btSphereShape shape(0.01f);
    return shape;
}

namespace {

// The object's first Rigidbody. The type is final, so its exact type is compared instead of a
// dynamic_cast per component: colliders without a body that move (a board that follows the
// camera) are looked up on every step.
Rigidbody* BodyOn(const GameObject& o) {
    for (const auto& component : o.Components())
        if (typeid(*component) == typeid(Rigidbody))
            return static_cast<Rigidbody*>(component.get());
    return nullptr;
}

} // namespace

// Walks from the collider's own object up to the root and takes the first body that is registered
// with a world. An unregistered body is passed over, so the collider can belong to one further up.
Rigidbody* FindBody(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->Parent())
        if (Rigidbody* b = BodyOn(*o); b && PhysicsAccess::Of(*b).world) return b;
    return nullptr;
}

// Lengths of the matrix's three basis columns. The sign is lost: a mirrored scale of -2 comes out
// as 2.
Vec3 WorldScale(const Transform& t) {
    const Mat4& m = t.LocalToWorld();
    return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

// The tolerance grows with the scale, so rounding in the column lengths of a turning object does
// not rebuild its shape. For a `b` of length 10 it is 0.00011.
bool ScaleMatches(const Vec3& a, const Vec3& b) {
    return glm::length(a - b) <= 1e-5f * (1.f + glm::length(b));
}

btTransform ColliderTransform(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(PhysicsAccess::Center(c)), t.Rotation());
}

// Caps the collision margin at a tenth of the smallest half extent: with a half extent of 0.1, a
// margin of 0.04 becomes 0.01. Bullet adjusts the box's inner size in setMargin, so the outer size
// stays the same.
void FitBoxMargin(btBoxShape& box, const Vec3& half) {
    box.setMargin(std::min(box.getMargin(), 0.1f * std::min({half.x, half.y, half.z})));
}

// A layer out of range counts as layer 0, which keeps the `1u << layer` shifts valid.
int LayerOf(const Collider& c) {
    int layer = c.gameObject().Layer();
    return layer >= 0 && layer < 32 ? layer : 0;
}

// Brings one collider's Bullet side up to date. A solid collider under a body only joins that
// body's part list, and BuildBody places it later; a static collider or trigger gets a collision
// object of its own. Can be called repeatedly: what has not changed is kept.
void PhysicsWorld::Impl::BuildCollider(Collider& c) {
    ColliderState& s = PhysicsAccess::Of(c);
    Rigidbody* body = FindBody(c);
    bool part = body && !c.IsTrigger();
    Vec3 scale = WorldScale(c.transform());
    bool newShape = s.shapeDirty || !s.shape || !ScaleMatches(scale, s.shapeScale);
    // Must come before the shape is replaced below: the scene or the body's compound may still
    // point at the old one, and assigning the new shape deletes it.
    if (newShape || LayerOf(c) != s.layer || body != s.body || part != s.isPart) DetachCollider(c);
    s.layer = LayerOf(c);
    if (newShape) {
        s.shape = PhysicsAccess::CreateShape(c, scale);
        s.shape->setUserPointer(&c);
        s.shapeScale = scale;
        s.shapeDirty = false;
    }
    s.body = body;
    s.syncedVersion = c.transform().Version();
    if (part) {
        if (!s.isPart) {
            PhysicsAccess::Of(*body).parts.push_back(&c);
            s.isPart = true;
            // The body's shape no longer matches its parts, so it leaves the scene until BuildBody
            // puts it back.
            TakeOutOfScene(*body);
            MarkDirty(*body);
        }
        return;
    }
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserIndex(COLLIDER_OBJECT);
        s.object->setUserPointer(&c);
    }
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    // A trigger that follows a body is moved by its object, hence kinematic; without a body it is
    // static.
    int flags =
        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
        (body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // One bit per layer, the same form that BuildBody stores for a body's parts.
    o.setUserIndex2(static_cast<int>(1u << s.layer));
    o.setUserIndex3(body ? PhysicsAccess::Of(*body).tag : NO_BODY);
    o.setWorldTransform(ColliderTransform(c));
    // Still in the scene means that shape, layer and body are unchanged, as DetachCollider would
    // have removed it otherwise. Only its bounds have to follow the new transform.
    if (o.getBroadphaseHandle()) {
        dynamics.updateSingleAabb(&o);
        return;
    }
    // Triggers and moving objects stay awake so that they meet sleeping bodies.
    o.forceActivationState(body || c.IsTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Bullet's group and mask let each pair through here, so layers have no effect at this point.
    dynamics.addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

// Undoes BuildCollider: removes the collider's own object from the scene, or takes the part out of
// its body and queues that body for a rebuild. The shape itself is kept for reuse.
void PhysicsWorld::Impl::DetachCollider(Collider& c) {
    ColliderState& s = PhysicsAccess::Of(c);
    if (s.object && s.object->getBroadphaseHandle()) dynamics.removeCollisionObject(s.object.get());
    if (s.isPart) {
        RigidbodyState& bs = PhysicsAccess::Of(*s.body);
        std::erase(bs.parts, &c);
        // The body has to be out of the scene before its shape changes.
        TakeOutOfScene(*s.body);
        // Nothing may point at this shape once the collider is gone.
        bs.compound->removeChildShape(s.shape.get());
        if (bs.body->getCollisionShape() == s.shape.get())
            bs.body->setCollisionShape(&EmptyBodyShape());
        MarkDirty(*s.body);
        s.isPart = false;
        s.partIndex = -1;
    }
    s.body = nullptr;
}

// Rebuilds a body from its parts: records where each part sits, picks the shape and mass frame,
// applies the motion settings and puts the body back. The body's Bullet frame is the mass frame,
// while `offset` leads to it from the object's frame; the two are the same when there are no
// parts.
void PhysicsWorld::Impl::BuildBody(Rigidbody& b) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    TakeOutOfScene(b);
    Transform& t = b.transform();
    btTransform object = ToBt(t.Position(), t.Rotation());
    btTransform toObject = object.inverse();
    // Placements are taken relative to the unscaled object frame, as the scale is already built
    // into the shapes.
    for (Collider* p : s.parts) {
        ColliderState& ps = PhysicsAccess::Of(*p);
        btTransform rel = toObject * ColliderTransform(*p);
        ps.partPosition = FromBt(rel.getOrigin());
        ps.partRotation = FromBt(rel.getRotation());
        ps.partIndex = -1;
        ps.syncedVersion = p->transform().Version();
    }

    btCompoundShape& compound = *s.compound;
    // Removing from the end means no other child is moved to fill the gap.
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    btTransform offset = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);
    btCollisionShape* shape = &EmptyBodyShape();
    if (s.parts.size() == 1) {
        // The single shape itself, with the body's frame at its centre.
        ColliderState& ps = PhysicsAccess::Of(*s.parts[0]);
        // The offset is the part's own placement, so the shape needs no compound around it.
        offset = ToBt(ps.partPosition, ps.partRotation);
        shape = ps.shape.get();
        shape->calculateLocalInertia(1, inertia);
    } else if (s.parts.size() > 1) {
        std::vector<btScalar> masses;
        float total = 0;
        for (size_t i = 0; i < s.parts.size(); ++i) {
            ColliderState& ps = PhysicsAccess::Of(*s.parts[i]);
            compound.addChildShape(ToBt(ps.partPosition, ps.partRotation), ps.shape.get());
            ps.partIndex = static_cast<int>(i);
            // Parts share the mass by bounding volume: volumes 3 and 1 give shares of 0.75 and
            // 0.25 after the division below.
            masses.push_back(AabbVolume(*ps.shape));
            total += masses.back();
        }
        for (btScalar& m : masses) m /= total; // inertia for a mass of 1
        // Puts `offset` at the centre of mass, turned to the principal axes, so that the inertia
        // can be held as three numbers.
        compound.calculatePrincipalAxisTransform(masses.data(), offset, inertia);
        // The children move by the inverse, which leaves them where they were in the world once
        // the body sits at `object * offset`. Bounds are recalculated once after the loop instead
        // of per child.
        btTransform fromOffset = offset.inverse();
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            compound.updateChildTransform(i, fromOffset * compound.getChildTransform(i), false);
        compound.recalculateLocalAabb();
        shape = &compound;
    }
    s.offsetPosition = FromBt(offset.getOrigin());
    s.offsetRotation = FromBt(offset.getRotation());
    // Bullet reads a zero inertia as one that cannot be turned about that axis, so each component
    // stays above zero.
    s.unitInertia = glm::max(FromBt(inertia), Vec3(1e-6f));
    s.body->setCollisionShape(shape);
    uint32_t layers = 0;
    for (Collider* p : s.parts) layers |= 1u << PhysicsAccess::Of(*p).layer;
    s.body->setUserIndex2(static_cast<int>(layers));
    // Needs the `unitInertia` set above, and comes before the body is added again so that Bullet
    // adds it with the right flags and mass.
    ApplyMotionSettings(b);
    btTransform placed = object * offset;
    s.body->setWorldTransform(placed);
    s.body->setInterpolationWorldTransform(placed);
    s.syncedVersion = t.Version();
    PutInScene(b);
    // Joint frames are kept in the bodies' mass frames, which may have moved.
    for (CharacterJoint* j : joints)
        if (j->ConnectedBody() == &b || j->GetComponent<Rigidbody>() == &b) MarkDirty(*j);
}

// Copies the Rigidbody's settings to Bullet: kinematic flag, mass, frozen axes, damping, gravity
// and sleeping. It does not touch shape or placement.
void PhysicsWorld::Impl::ApplyMotionSettings(Rigidbody& b) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    btRigidBody& rb = *s.body;
    bool kinematic = b.IsKinematic();
    int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                      : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // Bullet treats mass 0 as immovable, so a dynamic body gets a tiny mass at least. Kinematic
    // bodies use exactly that zero below.
    float mass = std::max(b.Mass(), 1e-7f);
    if (kinematic)
        rb.setMassProps(0, btVector3(0, 0, 0));
    else
        rb.setMassProps(mass, ToBt(s.unitInertia * mass));
    rb.updateInertiaTensor();

    RigidbodyConstraints c = b.Constraints();
    // A factor of 0 cancels motion along a frozen axis and 1 lets it through.
    auto free = [c](RigidbodyConstraints flag) { return HasFlag(c, flag) ? 0.f : 1.f; };
    using RC = RigidbodyConstraints;
    rb.setLinearFactor(
        btVector3(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ)));
    rb.setAngularFactor(
        btVector3(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ)));
    // Bullet only filters what is applied later: stop motion along the frozen axes now.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());

    // The damping factor depends on the step length, so it has to be worked out for the step it
    // will be used with.
    float dt = dampingStep > 0 ? dampingStep : world.GetTime().fixedDeltaTime;
    rb.setDamping(DampingFactor(b.Drag(), dt), DampingFactor(b.AngularDrag(), dt));
    // Bullet gives a body the world's gravity whenever it is added to the scene, unless this flag
    // is set. Without the flag, the zero gravity below would be lost on the next add.
    if (b.UseGravity()) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(dynamics.getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setSleepingThresholds(SLEEP_LINEAR_SPEED, SLEEP_ANGULAR_SPEED);
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // activate() cannot leave DISABLE_DEACTIVATION, so a body that was kinematic is forced out
        // of it here; otherwise it would never sleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
}

void PhysicsWorld::Impl::TakeOutOfScene(Rigidbody& b) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    if (!s.inWorld) return;
    dynamics.removeRigidBody(s.body.get());
    s.inWorld = false;
}

void PhysicsWorld::Impl::PutInScene(Rigidbody& b) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    if (s.inWorld) return;
    // A body that stays out must not be held by a live constraint, so its joints let go of it.
    if (!NeedsScene(b)) {
        DetachJoints(b);
        return;
    }
    // Out of the world it was not kept in step with its object.
    Transform& t = b.transform();
    // A teleport, so that the distance moved while outside is not taken for motion. Bounds are
    // skipped because adding the body computes them.
    PlaceBody(b, t.Position(), t.Rotation(), true, false);
    s.syncedVersion = t.Version();
    dynamics.addRigidBody(s.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
    for (CharacterJoint* j : joints)
        if (j->ConnectedBody() == &b || &j->gameObject() == &b.gameObject()) MarkDirty(*j);
}

// A dynamic body or one with solid parts belongs in the scene. A kinematic body without parts is
// only needed as the anchor of a joint whose other body is registered and dynamic.
bool PhysicsWorld::Impl::NeedsScene(const Rigidbody& b) const {
    if (!PhysicsAccess::Of(b).parts.empty() || !b.IsKinematic()) return true;
    auto holds = [](const Rigidbody* other) {
        return other && !other->IsKinematic() && PhysicsAccess::Of(*other).world;
    };
    for (CharacterJoint* j : joints) {
        if (&j->gameObject() == &b.gameObject() && holds(j->ConnectedBody())) return true;
        if (j->ConnectedBody() == &b && holds(j->GetComponent<Rigidbody>())) return true;
    }
    return false;
}

// Moves the body in or out of the scene when NeedsScene no longer agrees with where it is.
void PhysicsWorld::Impl::Reconsider(Rigidbody& b) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    if (!s.world || s.inWorld == NeedsScene(b)) return;
    if (s.inWorld) {
        // Constraints go first, while both of their bodies are still in the scene.
        DetachJoints(b);
        TakeOutOfScene(b);
    } else {
        PutInScene(b);
    }
}

// A partner may be in the scene only because of `b`, so a change of `b`'s kinematic or registered
// state can change the answer for the bodies jointed to it.
void PhysicsWorld::Impl::ReconsiderPartners(Rigidbody& b) {
    for (size_t i = 0; i < joints.size(); ++i) {
        CharacterJoint* j = joints[i];
        Rigidbody* self = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->ConnectedBody();
        if (self == &b && other) Reconsider(*other);
        if (other == &b && self) Reconsider(*self);
    }
}

// Removes from the scene the constraints built on this body, on either side. The null built bodies
// record that the constraint is out, so a second call skips it.
void PhysicsWorld::Impl::DetachJoints(Rigidbody& b) {
    for (CharacterJoint* j : joints) {
        CharacterJointState& js = PhysicsAccess::Of(*j);
        if (js.builtBody != &b && js.builtConnected != &b) continue;
        dynamics.removeConstraint(js.constraint.get());
        js.builtBody = js.builtConnected = nullptr;
    }
}

// Object frame to mass frame: with an unrotated object at x = 10 and an offset of 0.5 along x, the
// body goes to 10.5.
btTransform PhysicsWorld::Impl::BodyTransformFor(const Rigidbody& b, const Vec3& position,
                                                 const Quat& rotation) const {
    const RigidbodyState& s = PhysicsAccess::Of(b);
    return ToBt(position, rotation) * ToBt(s.offsetPosition, s.offsetRotation);
}

// The inverse of BodyTransformFor: reads the object's placement back from the mass frame.
void PhysicsWorld::Impl::ObjectPlacement(const Rigidbody& b, Vec3& position, Quat& rotation) const {
    const RigidbodyState& s = PhysicsAccess::Of(b);
    btTransform object =
        s.body->getWorldTransform() * ToBt(s.offsetPosition, s.offsetRotation).inverse();
    position = FromBt(object.getOrigin());
    // Normalised so that rounding does not build up in the object's rotation.
    rotation = glm::normalize(FromBt(object.getRotation()));
}

void PhysicsWorld::Impl::PlaceBody(Rigidbody& b, const Vec3& position, const Quat& rotation,
                                   bool teleport, bool bounds) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    btTransform placed = BodyTransformFor(b, position, rotation);
    s.body->setWorldTransform(placed);
    // A kinematic body keeps its last placement as the start of this step's motion unless it
    // is teleported.
    if (teleport) s.body->setInterpolationWorldTransform(placed);
    if (bounds && s.inWorld) dynamics.updateSingleAabb(s.body.get());
    // A sleeping dynamic body would otherwise stay hanging at its new place.
    if (!b.IsKinematic()) s.body->activate(true);
}

} // namespace engine
