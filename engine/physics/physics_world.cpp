// The service's life and the registration of colliders, bodies and joints. Changes are gathered
// and applied in one flush before the next step or query.
#include "engine/physics/physics_internal.h"

#include "engine/core/hook_order.h"
#include "engine/physics/physics_settings.h"

#include <algorithm>

namespace engine {

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_, World& world_) : owner(owner_), world(world_) {
    InstallBulletCallbacks();
    // The filter sees each overlapping pair as it forms, so it must be set before the first object
    // enters the scene.
    dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static objects are refreshed one by one when they move.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.setGravity(ToBt(PhysicsSettings::Gravity()));
}

PhysicsWorld::Impl::~Impl() {
    // Normally everything left with its scene; drop what is still in (the world's objects may
    // outlive this service in odd shutdowns).
    for (CharacterJoint* j : joints) {
        // Joints go first because a constraint refers to its Bullet bodies. A non-null builtBody
        // means the constraint is in the scene.
        CharacterJointState& s = PhysicsAccess::Of(*j);
        if (s.builtBody) dynamics.removeConstraint(s.constraint.get());
        s.registered = false;
        s.builtBody = s.builtConnected = nullptr;
    }
    for (Collider* c : slots) {
        if (!c) continue;
        ColliderState& s = PhysicsAccess::Of(*c);
        // Bullet gives an object a broadphase handle while it is in a world, so objects that never
        // entered are passed over.
        if (s.object && s.object->getBroadphaseHandle())
            dynamics.removeCollisionObject(s.object.get());
        s.world = nullptr;
        s.body = nullptr;
        s.isPart = false;
    }
    for (Rigidbody* b : bodies) {
        TakeOutOfScene(*b);
        PhysicsAccess::Of(*b).world = nullptr;
        PhysicsAccess::Of(*b).parts.clear();
    }
}

PhysicsWorld::PhysicsWorld(World& world) {
    // The settings come first because the Impl constructor reads gravity from them.
    PhysicsSettings::EnsureLoaded();
    _impl = std::make_unique<Impl>(*this, world);
    // The hook captures this, so it must not outlive the service.
    _impl->hook = world.AddHook(
        Phase::Physics, [this] { Step(_impl->world.GetTime().fixedDeltaTime); },
        hook_order::PHYSICS_STEP);
}

// The hook is removed while _impl still exists, since members are destroyed after this body has
// run.
PhysicsWorld::~PhysicsWorld() { _impl->world.RemoveHook(_impl->hook); }

PhysicsWorld& PhysicsWorld::Current() { return World::Current().GetService<PhysicsWorld>(); }

Vec3 PhysicsWorld::Gravity() const { return FromBt(_impl->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _impl->dynamics.setGravity(ToBt(gravity));
    // Bullet keeps gravity per body as well, so every registered body that uses gravity gets the
    // new value, whether or not it is asleep.
    for (Rigidbody* b : _impl->bodies)
        if (b->UseGravity()) PhysicsAccess::Of(*b).body->setGravity(ToBt(gravity));
}

void PhysicsWorld::Step(float dt) { _impl->Step(dt); }

int PhysicsWorld::BulletObjectCount() {
    _impl->Flush();
    return _impl->dynamics.getNumCollisionObjects();
}

// Same order as the start of Step. The first flush builds what is pending, SyncColliders may mark
// more colliders dirty, and the second flush builds those. Bodies come last because a moved part
// can ask for its body to be placed again. True has bounds refreshed here, as no step follows to
// do it.
void PhysicsWorld::SyncTransforms() {
    _impl->Flush();
    _impl->SyncColliders(true);
    _impl->Flush();
    _impl->SyncBodies(true);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Impl::Add(Collider& c) {
    ColliderState& s = PhysicsAccess::Of(c);
    if (s.world) return;
    if (freeIds.empty()) {
        // An id is the collider's index in slots: with three slots in use the new id is 3.
        s.id = static_cast<uint32_t>(slots.size());
        slots.push_back(nullptr);
        // Passing the capacity and not the size makes the lists grow only when slots does. If the
        // fifth collider raises the capacity to 8, the next three adds reserve nothing.
        KeepRoomFor(slots.capacity());
    } else {
        s.id = freeIds.back();
        freeIds.pop_back();
    }
    slots[s.id] = &c;
    // Ids are reused, serials are not, so IsLive can tell registrations apart.
    s.serial = ++nextSerial;
    s.world = &owner;
    s.shapeDirty = true;
    MarkDirty(c);
}

// The lists of ids and of contacts grow with the colliders (a contact or so each), when one is
// added, so that removals and the steps of a fight allocate nothing.
void PhysicsWorld::Impl::KeepRoomFor(size_t colliders) {
    // One test serves all the lists, as they are reserved together. Free ids never outnumber
    // slots, so freeIds does not outgrow this by itself.
    if (freeIds.capacity() >= colliders) return;
    freeIds.reserve(colliders);
    colliderScratch.reserve(colliders);
    pairs.reserve(colliders);
    touching.reserve(colliders);
    rawContacts.reserve(colliders);
    points.reserve(colliders);
    events.reserve(colliders);
    receiverPoints.reserve(colliders);
    receivers.reserve(colliders);
}

void PhysicsWorld::Impl::Remove(Collider& c, bool report) {
    ColliderState& s = PhysicsAccess::Of(c);
    if (!s.world) return;
    // A collider left in the queue would be built by the next flush although it is no longer
    // registered.
    if (s.dirty) std::erase(dirtyColliders, &c);
    s.dirty = false;
    Rigidbody* body = s.body;
    DetachCollider(c);
    // The slot is emptied, not erased, so other ids stay valid; loops over slots must skip null.
    slots[s.id] = nullptr;
    freeIds.push_back(s.id);
    s.world = nullptr;
    // Without a report its contact records are dropped silently and no exits are sent.
    if (!report) {
        std::erase_if(pairs, [&c](const ContactRecord& r) { return r.a == &c || r.b == &c; });
        return;
    }
    // The exits still name the body the collider belonged to.
    s.body = body;
    EndContacts(c);
    // If the collider was registered again while its contacts ended, the body now belongs to the
    // new registration and stays.
    if (!s.world) s.body = nullptr;
}

void PhysicsWorld::Impl::Add(Rigidbody& b) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    if (s.world) return;
    // The Bullet body is made at the first registration and kept for later ones, hence the reset
    // of velocities and forces below.
    if (!s.body) {
        s.compound = std::make_unique<btCompoundShape>(false, 0);
        // The null motion state means Bullet moves no transform itself; WriteBack does that.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &EmptyBodyShape(),
                                                      btVector3(1, 1, 1));
        s.body = std::make_unique<btRigidBody>(info);
        s.body->setUserIndex(BODY_OBJECT);
        s.body->setUserPointer(&b);
    }
    s.body->setLinearVelocity(btVector3(0, 0, 0));
    s.body->setAngularVelocity(btVector3(0, 0, 0));
    s.body->clearForces();
    s.world = &owner;
    s.tag = ++nextBodyTag;
    s.body->setUserIndex3(s.tag);
    s.hasMovePosition = s.hasMoveRotation = false;
    bodies.push_back(&b);
    // Reserved here so that WriteBack does not allocate during a step.
    if (writeOrder.capacity() < bodies.capacity()) writeOrder.reserve(bodies.capacity());
    MarkDirty(b);
    // Colliders below it may belong to it now, and joints may now have both bodies.
    colliderScratch.clear();
    b.gameObject().GetComponentsInChildren(colliderScratch, true);
    for (Collider* c : colliderScratch)
        if (PhysicsAccess::Of(*c).world) MarkDirty(*c);
    for (CharacterJoint* j : joints)
        if (j->ConnectedBody() == &b || j->GetComponent<Rigidbody>() == &b) MarkDirty(*j);
}

void PhysicsWorld::Impl::Remove(Rigidbody& b) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    if (!s.world) return;
    if (s.dirty) std::erase(dirtyBodies, &b);
    s.dirty = false;
    // Constraints must go before their body does. Each joint is queued so that the next flush
    // decides again what to build.
    for (CharacterJoint* j : joints) {
        CharacterJointState& js = PhysicsAccess::Of(*j);
        if (js.builtBody != &b && js.builtConnected != &b) continue;
        dynamics.removeConstraint(js.constraint.get());
        js.builtBody = js.builtConnected = nullptr;
        MarkDirty(*j);
    }
    TakeOutOfScene(b);
    // Its colliders fall back to a body above it, or become static.
    for (Collider* c : slots) {
        if (!c) continue;
        ColliderState& cs = PhysicsAccess::Of(*c);
        if (cs.body != &b) continue;
        cs.body = nullptr;
        cs.isPart = false;
        cs.partIndex = -1;
        MarkDirty(*c);
    }
    s.parts.clear();
    // Removing from the end means no other child changes its index.
    while (s.compound->getNumChildShapes() > 0)
        s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    // The Bullet body outlives the registration, so it must not keep pointing at a collider's
    // shape.
    s.body->setCollisionShape(&EmptyBodyShape());
    std::erase(bodies, &b);
    s.world = nullptr;
}

void PhysicsWorld::Impl::Add(CharacterJoint& j) {
    CharacterJointState& s = PhysicsAccess::Of(j);
    if (s.registered) return;
    s.registered = true;
    joints.push_back(&j);
    MarkDirty(j);
}

void PhysicsWorld::Impl::Remove(CharacterJoint& j) {
    CharacterJointState& s = PhysicsAccess::Of(j);
    if (!s.registered) return;
    if (s.builtBody) dynamics.removeConstraint(s.constraint.get());
    s.builtBody = s.builtConnected = nullptr;
    if (s.dirty) std::erase(dirtyJoints, &j);
    s.dirty = false;
    s.registered = false;
    std::erase(joints, &j);
}

void PhysicsWorld::Impl::MarkDirty(Collider& c) {
    ColliderState& s = PhysicsAccess::Of(c);
    // The object's own flag keeps it in the queue at most once; the world's flag records that a
    // flush is due.
    if (!s.dirty) dirtyColliders.push_back(&c);
    s.dirty = dirty = true;
}

void PhysicsWorld::Impl::MarkDirty(Rigidbody& b) {
    RigidbodyState& s = PhysicsAccess::Of(b);
    if (!s.dirty) dirtyBodies.push_back(&b);
    s.dirty = dirty = true;
}

void PhysicsWorld::Impl::MarkDirty(CharacterJoint& j) {
    CharacterJointState& s = PhysicsAccess::Of(j);
    if (!s.dirty) dirtyJoints.push_back(&j);
    s.dirty = dirty = true;
}

void PhysicsWorld::Impl::FlushNow() {
    // Colliders decide which bodies change, bodies which joints; building marks nothing else.
    dirty = false;
    // Each flag is cleared before its build. Bodies marked by collider builds are handled by the
    // next loop, so one flush carries a change through to the joints.
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        Collider* c = dirtyColliders[i];
        PhysicsAccess::Of(*c).dirty = false;
        BuildCollider(*c);
    }
    dirtyColliders.clear();
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        Rigidbody* b = dirtyBodies[i];
        PhysicsAccess::Of(*b).dirty = false;
        BuildBody(*b);
    }
    dirtyBodies.clear();
    for (size_t i = 0; i < dirtyJoints.size(); ++i) {
        CharacterJoint* j = dirtyJoints[i];
        PhysicsAccess::Of(*j).dirty = false;
        PhysicsAccess::Rebuild(*j);
    }
    dirtyJoints.clear();
}

bool PhysicsWorld::Impl::IsLive(const Collider* c, uint32_t id, uint32_t serial) const {
    // The slot is compared before c is read, so a pointer to a destroyed collider is not followed.
    // A collider with id 3 and serial 7 that leaves and returns may get id 3 again, but with a
    // higher serial, so the old record no longer matches.
    return id < slots.size() && slots[id] == c && PhysicsAccess::Of(*c).serial == serial;
}

} // namespace engine
