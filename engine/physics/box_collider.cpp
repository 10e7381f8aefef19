/*
 * Builds a Bullet box from the edge lengths and the given scale, and reports each size change.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/physics_internal.h"

namespace engine {

MA_REGISTER(BoxCollider, Collider)

void BoxCollider::Reflect(reflect::TypeBuilder<BoxCollider>& t) {
    t.Field("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const Vec3& size) {
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
    // Bullet takes half extents: an edge of 2 at scale -3 gives 3. The minimum keeps flat boxes
    // from having zero thickness.
    Vec3 half = glm::max(glm::abs(_size * scale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    FitBoxMargin(*box, half);
    return box;
}

} // namespace engine
