// PhysicsWorld: the physics scene of one engine World (a service:
// world.GetService<PhysicsWorld>()). Each fixed step, after the behaviours' FixedUpdate, a
// Physics-phase hook: puts transform changes of static and kinematic colliders and bodies into the
// scene, advances it by FixedDeltaTime (one step, no substeps), writes dynamic bodies back to their
// transforms and reports contacts (OnTrigger*/OnCollision*) to the behaviours of both colliders'
// objects and of their bodies' objects. The same scene and inputs give the same positions on every
// run.
//
// Queries write into the caller's buffer, return the number of hits and allocate nothing. Hits
// come in the order found, not sorted by distance; a full buffer drops the rest. They see the
// scene as of the last step plus colliders added since (SyncTransforms for moves made since).
// maxDistance may be infinite: the cast then reaches past every collider. Casts include every
// collider touching the shape where it starts (distance 0) and, once per collider, those met
// along the way.
#pragma once
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

#include <limits>
#include <memory>
#include <span>

namespace engine {

class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsWorld final : public Service {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    // Every layer but 2 ("Ignore Raycast").
    static constexpr int32_t DEFAULT_RAYCAST_LAYERS = ~(1 << 2);
    static constexpr int32_t ALL_LAYERS = ~0;

    explicit PhysicsWorld(World& world);
    // The physics scene of World::Current().
    static PhysicsWorld& Current();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    // The nearest hit along the ray.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = INFINITE_DISTANCE, LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int RaycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits,
                   float maxDistance = INFINITE_DISTANCE, LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                      std::span<RaycastHit> hits, float maxDistance = INFINITE_DISTANCE,
                      LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The box keeps the world axes (it is not rotated).
    int BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                   std::span<RaycastHit> hits, float maxDistance = INFINITE_DISTANCE,
                   LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                      LayerMask mask = ALL_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Axis-aligned box.
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                   LayerMask mask = ALL_LAYERS,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // How many collision objects (bodies, static colliders, triggers) Bullet's world holds now.
    int BulletObjectCount();

    // Puts transform changes made since the last step into the scene now.
    void SyncTransforms();
    // One step of `dt` seconds; the fixed-step hook runs it with FixedDeltaTime.
    void Step(float dt);

    struct Impl;
    Impl& Internals() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
