/*
 * Connects colliders to the physics scene. Enabling registers a collider with the PhysicsWorld
 * service, which then fills in its `_physics` state; from there each call reaches the scene
 * through `_physics.world`, and that pointer is null while the collider is unregistered. Changes
 * of centre or size only mark the shape dirty and queue the collider, leaving the rebuild to a
 * later flush.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_material.h"

namespace engine {

MA_REGISTER_ABSTRACT(Collider, Behaviour)

void Collider::Reflect(reflect::TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::_center)
        .Field("isTrigger", &Collider::_isTrigger)
        .Field("material", &Collider::_material)
        .Method("SetIsTrigger", &Collider::SetIsTrigger);
}

ColliderState::ColliderState() = default;
ColliderState::~ColliderState() = default;

Collider::~Collider() {
    // Normally OnDisable took it out already.
    if (_physics.world) _physics.world->Internals().Remove(*this, false);
}

void Collider::OnEnable() {
    gameObject().GetWorld().GetService<PhysicsWorld>().Internals().Add(*this);
}

void Collider::OnDisable() {
    if (_physics.world) _physics.world->Internals().Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    // Kept in a local because `_physics.world` is set only while registered, and the collider is
    // taken out before the second use.
    PhysicsWorld* world = _physics.world;
    // Solid and trigger contacts are different pairs: end the old ones now.
    if (world) world->Internals().Remove(*this);
    _isTrigger = trigger;
    if (world && IsActiveAndEnabled()) world->Internals().Add(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The owning body is worked out in the flush, so the field could be stale before it.
    if (_physics.world) _physics.world->Internals().Flush(); // bodies added since are counted
    return _physics.body;
}

PhysicsMaterial* Collider::Material() const { return _material.Get(); }
void Collider::SetMaterial(PhysicsMaterial* material) { _material.Reset(material); }

void Collider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!_physics.world) return;
    _physics.shapeDirty = true;
    _physics.world->Internals().MarkDirty(*this);
}

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

} // namespace engine
