/*
 * Builds a Bullet capsule along one local axis from a radius, a total height and the given scale.
 * The setters store a value and then report the shape change.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

#include <algorithm>

namespace engine {

MA_REGISTER(CapsuleCollider, Collider)

void CapsuleCollider::Reflect(reflect::TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '{}': direction {} is not 0 (X), 1 (Y) or 2 (Z); kept {}",
                   transform().Path(), axis, _direction);
        return;
    }
    _direction = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
    int axis = _direction >= 0 && _direction <= 2 ? _direction : 1; // content may hold anything
    // A capsule's cross-section is round, so the larger scale of the two other axes counts: along
    // Y with scale (2, 1, 3) it is 3.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The scaled radius comes first because the caps are taken off the height: height 2 and radius
    // 0.5 at scale 1 leave 1 straight, and a height below the diameter leaves 0, a sphere.
    float radius = std::max(std::abs(_radius) * across, 1e-4f);
    // Bullet's height is the straight part between the two caps.
    float straight = std::max(std::abs(_height) * scale[axis] - 2 * radius, 0.f);
    switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default: return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

} // namespace engine
