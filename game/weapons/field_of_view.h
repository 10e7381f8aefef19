// FieldOfView: a view cone in front of its object (its forward axis). FindVisibleTargets lists
// the colliders on the target layers whose objects lie within the cone's radius and angle and
// are not hidden behind an obstacle. The melee hit sets radius and angle before each search.
#pragma once
#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/reflect/reflect.h"

#include <array>
#include <vector>

namespace engine {
class Collider;
}

namespace game {

class FieldOfView : public engine::Behaviour {
public:
    MA_TYPE(FieldOfView)

    static constexpr size_t HIT_BUFFER_SIZE = 100;

    float ViewRadius() const { return _viewRadius; }
    void SetViewRadius(float radius) { _viewRadius = radius; }
    float ViewAngle() const { return _viewAngle; }
    void SetViewAngle(float degrees) { _viewAngle = degrees; }

    void Awake() override;
    void FindVisibleTargets();
    // The result of the last search; its capacity is kept, so searches do not allocate.
    const std::vector<engine::Collider*>& VisibleTargets() const { return _visibleTargets; }

private:
    float _viewRadius = 1;
    float _viewAngle = 90;
    engine::LayerMask _targetMask = ~0;
    engine::LayerMask _obstacleMask = 0;
    std::vector<engine::Collider*> _visibleTargets;
};

} // namespace game
