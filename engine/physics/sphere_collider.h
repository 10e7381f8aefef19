// SphereCollider: a sphere around the centre; the object's largest scale axis scales the radius.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
    MA_TYPE(SphereCollider)
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
