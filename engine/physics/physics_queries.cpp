// Ray, sphere and box casts and overlaps into the caller's buffer. A cast first takes every
// collider touching the shape where it starts (Bullet's sweeps miss those), then sweeps the
// shape along the direction, once per collider. Nothing here allocates.
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_settings.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

namespace engine {
namespace {

// Settles once per query which colliders count: the layer bits and the trigger choice are fixed at
// construction, where UseGlobal is resolved from the settings.
struct QueryFilter {
    uint32_t mask;
    bool hitTriggers;

    QueryFilter(LayerMask layers, QueryTriggerInteraction triggers)
        : mask(static_cast<uint32_t>(layers.value)),
          hitTriggers(triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal &&
                       PhysicsSettings::QueriesHitTriggers())) {}

    // The final test on one collider, null included. LayerOf gives a valid index, which keeps the
    // shift in range: with mask 0b100 a collider on layer 2 passes and one on layer 1 does not.
    bool Accept(const Collider* c) const {
        return c && ((mask >> LayerOf(*c)) & 1u) && (hitTriggers || !c->IsTrigger());
    }
    // A quick test before the narrow phase: a body's parts are tested one by one later.
    bool MayAccept(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == COLLIDER_OBJECT)
            return Accept(static_cast<const Collider*>(o->getUserPointer()));
        // A body passes whatever its layers, since its parts may differ; the result callbacks run
        // Accept on the part that was hit. Objects of neither kind are turned away.
        return o->getUserIndex() == BODY_OBJECT;
    }
};

// Fills the caller's buffer (hits, or only colliders for overlaps) with one entry per collider.
class HitWriter {
public:
    HitWriter(std::span<RaycastHit> hits, uint32_t mark)
        : _hits(hits), _capacity(hits.size()), _mark(mark) {}
    HitWriter(std::span<Collider*> colliders, uint32_t mark)
        : _colliders(colliders), _capacity(colliders.size()), _mark(mark) {}
    bool Full() const { return _count >= _capacity; }
    int Count() const { return static_cast<int>(_count); }
    bool Seen(const Collider* c) const { return PhysicsAccess::Of(*c).queryMark == _mark; }
    void Add(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
        if (Full() || Seen(c)) return;
        // The stamp stands in for a set of visited colliders. Each writer gets a fresh
        // ++queryMark, so stamps left by earlier queries no longer match and need no clearing.
        PhysicsAccess::Of(*c).queryMark = _mark;
        // An empty _hits means the writer was built for colliders only; a zero-sized hit buffer
        // cannot get here because Full() already returned.
        if (_hits.empty()) {
            _colliders[_count++] = c;
            return;
        }
        RaycastHit& hit = _hits[_count++];
        hit.collider = c;
        hit.rigidbody = PhysicsAccess::Of(*c).body;
        hit.transform = &c->transform();
        hit.point = point;
        hit.normal = normal;
        hit.distance = distance;
    }

private:
    std::span<RaycastHit> _hits;
    std::span<Collider*> _colliders;
    size_t _capacity;
    uint32_t _mark;
    size_t _count = 0;
};

// For a compound shape Bullet reports the child's index in m_triangleIndex. Without shape info the
// result is -1, and ColliderOf ignores the index for shapes that are not compound.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Bullet hands over some normals in the object's own frame; those are turned by its rotation only,
// as a direction must not pick up the translation.
Vec3 WorldNormal(const btCollisionObject* o, const btVector3& normal, bool inWorldSpace) {
    return FromBt(inWorldSpace ? normal : o->getWorldTransform().getBasis() * normal);
}

// Keeps the closest accepted hit. Each accepted hit shortens the ray, so later reports can only be
// nearer; collider stays null when nothing was accepted. The filter is held by reference and must
// outlive the test.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    Collider* collider = nullptr;
    Vec3 normal{0};
    explicit NearestRay(const QueryFilter& f) : filter(f) {
        // Selects Bullet's GJK convex cast for rays against convex shapes in place of its default
        // sub-simplex cast.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the unchanged fraction leaves the ray at its present length, so a rejected
        // collider does not hide those behind it.
        if (!filter.Accept(c)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace);
        return r.m_hitFraction;
    }
};

// Gathers hits along the whole ray. The fraction is not shortened on a hit, so Bullet goes on to
// farther objects, and entries land in the order it visits them, not sorted by distance.
struct AllRay final : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    HitWriter& out;
    Vec3 from, to;
    float length;
    AllRay(const QueryFilter& f, HitWriter& w, const Vec3& a, const Vec3& b, float len)
        : filter(f), out(w), from(a), to(b), length(len) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (filter.Accept(c)) {
            float f = r.m_hitFraction;
            // The fraction runs from 0 to 1 over the ray: on a ray of length 20, a fraction of
            // 0.25 gives distance 5.
            out.Add(c, from + (to - from) * f,
                    WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace), f * length);
        }
        if (out.Full()) m_closestHitFraction = 0; // stops the search
        return m_closestHitFraction;
    }
};

// Every collider touching the probe: distance 0, normal against the cast direction.
struct Touching final : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject& probe;
    HitWriter& out;
    Vec3 normal;
    Touching(const QueryFilter& f, const btCollisionObject& p, HitWriter& w, const Vec3& n)
        : filter(f), probe(p), out(w), normal(n) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once the buffer is full, the remaining objects are refused here, before their costly
        // narrow-phase test.
        return !out.Full() && filter.MayAccept(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are merely close, with a positive gap. Only zero or
        // negative distances, meaning contact or penetration, count as touching.
        if (cp.getDistance() > 0) return 0;
        // The probe can come as either side of the pair, so the side is checked before the other
        // object's shape and contact point are read.
        bool otherIsB = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = otherIsB ? w1 : w0;
        // For a compound body the wrapper carries the child shape itself, so its user pointer
        // leads to the part's collider without a child index.
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        // One collider can produce several contact points; the first one gives the entry and the
        // rest are skipped. Accept must come first because Seen dereferences the collider.
        if (filter.Accept(c) && !out.Seen(c))
            out.Add(c, FromBt(otherIsB ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()),
                    normal, 0);
        return 0;
    }
};

struct SweepAll final : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& filter;
    HitWriter& out;
    float length;
    SweepAll(const QueryFilter& f, HitWriter& w, float len) : filter(f), out(w), length(len) {}
    // Colliders taken at the start are not swept again: deep overlaps are Bullet's slowest case.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.MayAccept(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == COLLIDER_OBJECT)
            return !out.Seen(static_cast<const Collider*>(o->getUserPointer()));
        // A body is swept while at least one part is still untaken: with two of three parts taken
        // at the start it is swept again, and Add drops repeats of those two. A body without parts
        // is skipped.
        for (const Collider* part :
             PhysicsAccess::Of(*static_cast<const Rigidbody*>(o->getUserPointer())).parts)
            if (!out.Seen(part)) return true;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        // Despite its name, m_hitPointLocal is already in world space for convex sweeps, so only
        // the normal goes through a conversion.
        if (filter.Accept(c))
            out.Add(c, FromBt(r.m_hitPointLocal),
                    WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorldSpace),
                    r.m_hitFraction * length);
        // As with rays, a zero fraction ends the search; otherwise the sweep keeps its full length
        // so that farther colliders are still found.
        if (out.Full()) m_closestHitFraction = 0;
        return m_closestHitFraction;
    }
};

bool Direction(const Vec3& direction, Vec3& unit) {
    float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length fails too. On failure unit is left
    // unset, and callers must return before using it.
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    unit = direction / length;
    return true;
}

// How far a cast of `maxDistance` goes: an infinite one ends where it leaves the box around
// everything in the scene (grown by the cast shape's reach).
float CastLength(const btBroadphaseInterface& broadphase, const Vec3& origin, const Vec3& dir,
                 float maxDistance, float reach) {
    if (std::isfinite(maxDistance)) return std::max(maxDistance, 0.f);
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    Vec3 min = FromBt(lo) - Vec3(reach + 1), max = FromBt(hi) + Vec3(reach + 1);
    float exit = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // An axis the cast barely moves along sets no limit, and skipping it avoids dividing by
        // almost zero.
        if (std::abs(dir[axis]) < 1e-12f) continue;
        float bound = dir[axis] > 0 ? max[axis] : min[axis];
        // The nearest exit over the axes wins. With the grown box ending at x = 51, a cast from x
        // = 0 along +x gets length 51; one from x = 60 gets -9, which the return clamps to 0.
        exit = std::min(exit, (bound - origin[axis]) / dir[axis]);
    }
    return exit == std::numeric_limits<float>::max() ? 0.f : std::max(exit, 0.f);
}

} // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Impl& w = *_impl;
    // Pending changes go in first, because both the scene bounds in CastLength and the ray test
    // read Bullet's world.
    w.Flush();
    Vec3 dir;
    if (!Direction(direction, dir)) return false;
    float length = CastLength(w.broadphase, origin, dir, maxDistance, 0);
    if (length <= 0) return false;
    QueryFilter filter(mask, triggers);
    NearestRay cb(filter);
    Vec3 to = origin + dir * length;
    w.dynamics.rayTest(ToBt(origin), ToBt(to), cb);
    // On every false return the caller's hit is left as it was.
    if (!cb.collider) return false;
    hit.collider = cb.collider;
    hit.rigidbody = PhysicsAccess::Of(*cb.collider).body;
    hit.transform = &cb.collider->transform();
    hit.point = origin + (to - origin) * cb.m_closestHitFraction;
    hit.normal = cb.normal;
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits,
                             float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Impl& w = *_impl;
    w.Flush();
    Vec3 dir;
    if (hits.empty() || !Direction(direction, dir)) return 0;
    float length = CastLength(w.broadphase, origin, dir, maxDistance, 0);
    if (length <= 0) return 0;
    QueryFilter filter(mask, triggers);
    // The increment starts a new mark for this query; reusing the old one would make colliders
    // found by the previous query look already taken.
    HitWriter out(hits, ++w.queryMark);
    Vec3 to = origin + dir * length;
    AllRay cb(filter, out, origin, to, length);
    w.dynamics.rayTest(ToBt(origin), ToBt(to), cb);
    return out.Count();
}

// Shared by the sphere and box casts. Start contacts and sweep hits go through one writer, so a
// collider touched at the start keeps its distance 0 entry. The shape is not rotated: boxes stay
// aligned with the world axes.
int PhysicsWorld::Impl::CastAll(const btConvexShape& shape, const Vec3& origin,
                                const Vec3& direction, float reach, std::span<RaycastHit> hits,
                                float maxDistance, LayerMask mask,
                                QueryTriggerInteraction triggers) {
    Flush();
    Vec3 dir;
    if (hits.empty() || !Direction(direction, dir)) return 0;
    QueryFilter filter(mask, triggers);
    HitWriter out(hits, ++queryMark);
    // A temporary object that is never added to the world; it only gives contactTest a shape and a
    // place.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    Touching touchingCallback(filter, probe, out, -dir);
    dynamics.contactTest(&probe, touchingCallback);

    float length = CastLength(broadphase, origin, dir, maxDistance, reach);
    // Checked after the contact test, so a cast with maxDistance 0 still returns what it touches
    // at the start.
    if (out.Full() || length <= 0) return out.Count();
    SweepAll sweep(filter, out, length);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    dynamics.convexSweepTest(&shape, from, to, sweep);
    return out.Count();
}

int PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                std::span<RaycastHit> hits, float maxDistance, LayerMask mask,
                                QueryTriggerInteraction triggers) {
    // A zero or negative radius becomes a tiny sphere of 0.0001 rather than a degenerate shape.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return _impl->CastAll(sphere, origin, direction, radius, hits, maxDistance, mask, triggers);
}

int PhysicsWorld::BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                             std::span<RaycastHit> hits, float maxDistance, LayerMask mask,
                             QueryTriggerInteraction triggers) {
    // Signs are dropped and flat sides thickened: (-2, 0, 1) becomes (2, 0.0001, 1).
    Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(ToBt(half));
    FitBoxMargin(box, half);
    // The reach is the distance from centre to corner, the farthest the box extends: half extents
    // (2, 3, 6) give 7.
    return _impl->CastAll(box, center, direction, glm::length(half), hits, maxDistance, mask,
                          triggers);
}

int PhysicsWorld::Impl::Overlap(const btConvexShape& shape, const Vec3& center,
                                std::span<Collider*> results, LayerMask mask,
                                QueryTriggerInteraction triggers) {
    Flush();
    if (results.empty()) return 0;
    QueryFilter filter(mask, triggers);
    HitWriter out(results, ++queryMark);
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    // The zero normal is a filler, since a writer built for colliders stores only the pointers.
    Touching touchingCallback(filter, probe, out, Vec3(0));
    dynamics.contactTest(&probe, touchingCallback);
    // The count never exceeds the buffer, so a result equal to its size can mean that more
    // colliders overlap.
    return out.Count();
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                                LayerMask mask, QueryTriggerInteraction triggers) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return _impl->Overlap(sphere, center, results, mask, triggers);
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                             std::span<Collider*> results, LayerMask mask,
                             QueryTriggerInteraction triggers) {
    // Prepared as in BoxCastAll, so a cast and an overlap with the same extents test the same box.
    Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(ToBt(half));
    FitBoxMargin(box, half);
    return _impl->Overlap(box, center, results, mask, triggers);
}

} // namespace engine
