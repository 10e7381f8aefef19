// Contact reports: after each step the touching collider pairs are read from Bullet's manifolds,
// compared with the previous step's (enter, stay, exit) and delivered to the behaviours of both
// sides' objects and their bodies' objects. A collider leaving the scene ends its pairs at once.
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/physics/physics_internal.h"

#include <algorithm>

namespace engine {
namespace {

// Solid pairs closer than this count as touching.
constexpr float CONTACT_OFFSET = 0.01f;

// Packs two collider ids with the first in the high half: ids 2 and 5 give 0x0000000200000005.
// Sorting by key sorts by the first id, then by the second.
uint64_t PairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }
uint32_t KeyA(uint64_t key) { return uint32_t(key >> 32); }
uint32_t KeyB(uint64_t key) { return uint32_t(key); }

// The user index is tested first because the user pointer is read as a Collider only for
// colliders' own objects.
bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == COLLIDER_OBJECT &&
           static_cast<const Collider*>(o->getUserPointer())->IsTrigger();
}

// Velocity of the collider's body at a world point: dynamic bodies as the step found them,
// kinematic ones with the motion of this step.
Vec3 VelocityAt(const Collider& c, const Vec3& point) {
    const Rigidbody* body = PhysicsAccess::Of(c).body;
    if (!body) return Vec3(0);
    const RigidbodyState& s = PhysicsAccess::Of(*body);
    bool kinematic = s.body->isStaticOrKinematicObject();
    Vec3 v = kinematic ? FromBt(s.body->getLinearVelocity()) : s.stepStartVelocity;
    Vec3 w = kinematic ? FromBt(s.body->getAngularVelocity()) : s.stepStartAngularVelocity;
    // Adds the part that comes from turning: 2 rad/s about z at a point 1 along x from the centre
    // of mass adds 2 along y.
    return v + glm::cross(w, point - FromBt(s.body->getCenterOfMassPosition()));
}

} // namespace

// Works in three stages: flatten the manifolds into single contacts, sort and group those by
// collider pair, then merge the result with the last step's pairs to get events.
void PhysicsWorld::Impl::CollectContacts() {
    rawContacts.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!PairAllowed(o0, o1)) continue;
        bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& cp = m->getContactPoint(k);
            // Triggers need a real overlap, while solids also count across a small gap: 0.005
            // apart is a contact for solids only.
            if (cp.getDistance() > (trigger ? 0.f : CONTACT_OFFSET)) continue;
            Collider* c0 = ColliderOf(o0, cp.m_index0);
            Collider* c1 = ColliderOf(o1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Vec3 normal = FromBt(cp.m_normalWorldOnB); // from 1 towards 0
            // The lower id always comes first, so a pair has the same key whichever way round
            // Bullet lists it. The normal flips too, and keeps pointing towards `c0`.
            if (PhysicsAccess::Of(*c0).id > PhysicsAccess::Of(*c1).id) {
                std::swap(c0, c1);
                normal = -normal;
            }
            RawContact raw;
            raw.key = PairKey(PhysicsAccess::Of(*c0).id, PhysicsAccess::Of(*c1).id);
            raw.order = static_cast<uint32_t>(rawContacts.size());
            raw.point =
                ContactPoint{0.5f * FromBt(cp.getPositionWorldOnA() + cp.getPositionWorldOnB()),
                             normal, cp.getDistance(), c0, c1};
            raw.impulse = trigger ? 0.f : cp.getAppliedImpulse();
            rawContacts.push_back(raw);
        }
    }
    // Points of one pair can lie apart, as a body with several parts mixes its colliders in one
    // manifold. The order number breaks ties because std::sort is not stable.
    std::sort(rawContacts.begin(), rawContacts.end(), [](const RawContact& x, const RawContact& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    // Group into pairs.
    touching.clear();
    points.clear();
    for (size_t i = 0; i < rawContacts.size();) {
        const RawContact& first = rawContacts[i];
        ContactRecord r;
        r.key = first.key;
        r.a = first.point.thisCollider;
        r.b = first.point.otherCollider;
        // Ids are reused after unregistering, so the serials are kept to tell whether these are
        // still the same registrations at delivery.
        r.serialA = PhysicsAccess::Of(*r.a).serial;
        r.serialB = PhysicsAccess::Of(*r.b).serial;
        r.trigger = r.a->IsTrigger() || r.b->IsTrigger();
        r.firstPoint = static_cast<uint32_t>(points.size());
        r.relativeVelocity =
            VelocityAt(*r.b, first.point.point) - VelocityAt(*r.a, first.point.point);
        for (; i < rawContacts.size() && rawContacts[i].key == r.key; ++i) {
            // Trigger pairs keep no points, but the loop still has to step over their contacts.
            if (r.trigger) continue;
            points.push_back(rawContacts[i].point);
            // The normals point from `b` to `a`, so the sum is the impulse on `a`: 3 and 2 along
            // (0, 1, 0) give (0, 5, 0). Deliver negates it for `b`.
            r.impulse += rawContacts[i].impulse * rawContacts[i].point.normal;
        }
        r.pointCount = static_cast<uint32_t>(points.size()) - r.firstPoint;
        touching.push_back(r);
    }

    // Compare with the previous step.
    size_t first = events.size();
    // Merges two lists sorted by key. With keys 3 and 5 before and 5 and 8 now, 3 exits, 5 stays
    // and 8 enters.
    size_t p = 0, t = 0;
    while (p < pairs.size() || t < touching.size()) {
        if (t == touching.size() || (p < pairs.size() && pairs[p].key < touching[t].key)) {
            ContactRecord gone = pairs[p++];
            // Its points belonged to the last step and `points` has been refilled since.
            gone.pointCount = 0;
            events.push_back({ContactEvent::Exit, gone});
        } else if (p == pairs.size() || touching[t].key < pairs[p].key) {
            events.push_back({ContactEvent::Enter, touching[t++]});
        } else {
            ++p;
            events.push_back({ContactEvent::Stay, touching[t++]});
        }
    }
    // Swapped before any callback runs, so a collider removed by a callback ends its pairs in the
    // current list.
    pairs.swap(touching);
    DispatchContacts(first, nullptr);
}

// Sends the exits of one collider at once. The pairs are erased before delivery, so a callback
// that gets here again finds them gone and no exit is sent twice.
void PhysicsWorld::Impl::EndContacts(Collider& c) {
    size_t first = events.size();
    for (ContactRecord r : pairs) {
        if (r.a != &c && r.b != &c) continue;
        r.pointCount = 0;
        events.push_back({ContactEvent::Exit, r});
    }
    std::erase_if(pairs, [&c](const ContactRecord& r) { return r.a == &c || r.b == &c; });
    DispatchContacts(first, &c);
}

// Delivers the events from `first` on, then cuts the list back to that length. `events` works as a
// stack: a nested call adds its own above and removes them before returning.
void PhysicsWorld::Impl::DispatchContacts(size_t first, const Collider* removing) {
    // Callbacks may end contacts themselves, which stacks more events above `end`.
    size_t end = events.size();
    for (size_t i = first; i < end; ++i) {
        // A copy, because a nested call may grow `events` and move its elements.
        PendingContact e = events[i];
        Deliver(e, true, removing);
        Deliver(e, false, removing);
    }
    events.resize(first);
}

void PhysicsWorld::Impl::AddReceivers(GameObject& o) {
    for (const auto& component : o.Components())
        if (Behaviour* b = component->AsBehaviour()) receivers.emplace_back(b);
}

// Reports one event to one side: first to the behaviours on the collider's object, then to those
// on its body's object. `toA` picks the side.
void PhysicsWorld::Impl::Deliver(const PendingContact& e, bool toA, const Collider* removing) {
    const ContactRecord& r = e.record;
    Collider* self = toA ? r.a : r.b;
    Collider* other = toA ? r.b : r.a;
    // A collider counts as live if its slot still holds the same registration. The one being
    // removed is let through, so that its exits still arrive.
    auto live = [&] {
        return (r.a == removing || IsLive(r.a, KeyA(r.key), r.serialA)) &&
               (r.b == removing || IsLive(r.b, KeyB(r.key), r.serialB));
    };
    if (!live()) return;

    size_t receiverBase = receivers.size();
    AddReceivers(self->gameObject());
    // Skipped when the body is on the collider's own object, which would otherwise be told twice.
    if (Rigidbody* body = PhysicsAccess::Of(*self).body;
        body && &body->gameObject() != &self->gameObject())
        AddReceivers(body->gameObject());
    size_t receiverEnd = receivers.size();

    Collision collision;
    size_t pointBase = receiverPoints.size();
    if (!r.trigger) {
        collision.collider = other;
        collision.rigidbody = PhysicsAccess::Of(*other).body;
        collision.thisCollider = self;
        // Records are stored as seen from `a`, so the other side gets velocity, impulse and
        // normals reversed.
        collision.relativeVelocity = toA ? r.relativeVelocity : -r.relativeVelocity;
        collision.impulse = toA ? r.impulse : -r.impulse;
        for (uint32_t k = 0; k < r.pointCount; ++k) {
            ContactPoint cp = points[r.firstPoint + k];
            if (!toA) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            receiverPoints.push_back(cp);
        }
        collision.contacts =
            std::span<const ContactPoint>(receiverPoints.data() + pointBase, r.pointCount);
    }

    // Checked again before each receiver, since the callback before it may have removed one of the
    // colliders.
    for (size_t k = receiverBase; k < receiverEnd && live(); ++k) {
        Behaviour* b = receivers[k].Get();
        if (!b) continue;
        GuardedCall("a contact callback", b->GetGameObject(), [&] {
            switch (e.type) {
            case ContactEvent::Enter:
                r.trigger ? b->OnTriggerEnter(*other) : b->OnCollisionEnter(collision);
                break;
            case ContactEvent::Stay:
                r.trigger ? b->OnTriggerStay(*other) : b->OnCollisionStay(collision);
                break;
            case ContactEvent::Exit:
                r.trigger ? b->OnTriggerExit(*other) : b->OnCollisionExit(collision);
                break;
            }
        });
    }
    // Cuts both shared lists back to where this call found them, as an outer Deliver may still be
    // using the entries below.
    receivers.resize(receiverBase);
    receiverPoints.resize(pointBase);
}

} // namespace engine
