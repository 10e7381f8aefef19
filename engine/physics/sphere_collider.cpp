/*
 * Turns the collider's radius and the object's scale into a Bullet sphere; a radius change goes
 * through ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/physics/physics_internal.h"

#include <algorithm>

namespace engine {

MA_REGISTER(SphereCollider, Collider)

void SphereCollider::Reflect(reflect::TypeBuilder<SphereCollider>& t) {
    t.Field("radius", &SphereCollider::_radius).Method("SetRadius", &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
    float radius = std::abs(_radius) * std::max({scale.x, scale.y, scale.z});
    // A radius of 0.5 under scale (1, 3, 2) gives 1.5; the floor keeps the sphere above zero size.
    return std::make_unique<btSphereShape>(std::max(radius, 1e-4f));
}

} // namespace engine
