// BoxCollider: a box of `size` (full edges, object space) around the centre.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    MA_TYPE(BoxCollider)
    Vec3 Size() const { return _size; }
    void SetSize(const Vec3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

private:
    Vec3 _size{1};
};

} // namespace engine
