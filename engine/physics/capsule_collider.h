// CapsuleCollider: a capsule along a local axis (direction 0 = X, 1 = Y, 2 = Z) of total
// `height` (caps included; never less than the diameter) and `radius`.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    MA_TYPE(CapsuleCollider)
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    // Out-of-range values are logged and ignored.
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

} // namespace engine
