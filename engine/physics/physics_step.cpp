// One fixed step: transform changes into the scene, Bullet's step, dynamic bodies back to their
// transforms, then the contact reports.
#include "engine/physics/physics_internal.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

bool SamePlacement(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
    return glm::length(p0 - p1) <= 1e-6f && std::abs(glm::dot(q0, q1)) >= 1.f - 1e-7f;
}

} // namespace

void PhysicsWorld::Impl::Step(float dt) {
    if (dt <= 0) return;
    Flush();
    if (dt != dampingStep) {
        dampingStep = dt; // drag is converted for the step length
        for (Rigidbody* b : bodies) ApplyMotionSettings(*b);
    }
    SyncColliders(false);
    Flush();
    SyncBodies(false);
    dynamics.stepSimulation(dt, 0, dt);
    WriteBack();
    CollectContacts();
}

void PhysicsWorld::Impl::SyncColliders(bool bounds) {
    for (Collider* c : slots) {
        if (!c) continue;
        ColliderState& s = PhysicsAccess::Of(*c);
        if (s.dirty) continue;
        if (LayerOf(*c) != s.layer) {
            MarkDirty(*c); // pairs are filtered by layer when they form
            continue;
        }
        const Transform& t = c->transform();
        uint64_t version = t.Version();
        if (version == s.syncedVersion) continue;
        s.syncedVersion = version;
        bool moved = s.body ? !t.IsChildOf(&s.body->transform()) : FindBody(*c) != nullptr;
        if (moved || !ScaleMatches(WorldScale(t), s.shapeScale)) {
            MarkDirty(*c); // building compares the scale again
            continue;
        }
        if (!s.isPart) {
            s.object->setWorldTransform(ColliderTransform(*c));
            // The step refreshes awake objects; static ones sleep.
            if (bounds || !s.object->isActive()) dynamics.updateSingleAabb(s.object.get());
            continue;
        }
        // A part on the body's own object cannot move relative to it.
        if (&c->gameObject() == &s.body->gameObject()) continue;
        btTransform rel =
            ToBt(s.body->transform().Position(), s.body->transform().Rotation()).inverse() *
            ColliderTransform(*c);
        Vec3 position = FromBt(rel.getOrigin());
        Quat rotation = FromBt(rel.getRotation());
        if (SamePlacement(position, rotation, s.partPosition, s.partRotation)) continue;
        s.partPosition = position;
        s.partRotation = rotation;
        RigidbodyState& bs = PhysicsAccess::Of(*s.body);
        if (s.partIndex < 0) {
            bs.offsetPosition = position;
            bs.offsetRotation = rotation;
        } else {
            btTransform fromOffset = ToBt(bs.offsetPosition, bs.offsetRotation).inverse();
            bs.compound->updateChildTransform(s.partIndex, fromOffset * rel, true);
        }
        bs.syncedVersion = ~0ull; // place the body again
    }
}

void PhysicsWorld::Impl::SyncBodies(bool bounds) {
    for (Rigidbody* b : bodies) {
        RigidbodyState& s = PhysicsAccess::Of(*b);
        Transform& t = b->transform();
        if (!s.inWorld) {
            // Placed when it enters the world; a move asked for goes to its object.
            if (s.hasMovePosition) t.SetPosition(s.movePosition);
            if (s.hasMoveRotation) t.SetRotation(s.moveRotation);
            s.hasMovePosition = s.hasMoveRotation = false;
            continue;
        }
        bool kinematic = b->IsKinematic();
        if (s.hasMovePosition || s.hasMoveRotation) {
            Vec3 position = s.hasMovePosition ? s.movePosition : t.Position();
            Quat rotation = s.hasMoveRotation ? s.moveRotation : t.Rotation();
            s.hasMovePosition = s.hasMoveRotation = false;
            t.SetPositionAndRotation(position, rotation);
            PlaceBody(*b, position, rotation, !kinematic, bounds);
            s.syncedVersion = t.Version();
        } else if (t.Version() != s.syncedVersion) {
            // Moved through its transform: kinematic bodies travel there, dynamic ones jump.
            PlaceBody(*b, t.Position(), t.Rotation(), !kinematic, bounds);
            s.syncedVersion = t.Version();
        }
        if (!kinematic) {
            s.stepStartVelocity = FromBt(s.body->getLinearVelocity());
            s.stepStartAngularVelocity = FromBt(s.body->getAngularVelocity());
        }
    }
}

void PhysicsWorld::Impl::WriteBack() {
    // Parents before children, so that a child body's own placement is the one that stays.
    writeOrder.clear();
    for (Rigidbody* b : bodies) {
        const btRigidBody& rb = *PhysicsAccess::Of(*b).body;
        if (rb.isStaticOrKinematicObject() || !rb.isActive()) continue;
        writeOrder.emplace_back(Depth(b->transform()), b);
    }
    std::sort(writeOrder.begin(), writeOrder.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder) {
        Vec3 position;
        Quat rotation;
        ObjectPlacement(*b, position, rotation);
        b->transform().SetPositionAndRotation(position, rotation);
    }
    for (auto& [depth, b] : writeOrder) {
        RigidbodyState& s = PhysicsAccess::Of(*b);
        s.syncedVersion = b->transform().Version();
        for (Collider* part : s.parts)
            PhysicsAccess::Of(*part).syncedVersion = part->transform().Version();
    }
}

} // namespace engine
