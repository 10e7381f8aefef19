// CameraMover: moves the rig a part of the way towards a point each update, with a tween that
// runs in the physics step. Axes can be switched off: the target point is multiplied per axis
// by the available directions before it is used.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"
#include "engine/tween/tween.h"

#include <functional>

namespace game {

class CameraMover : public engine::Behaviour {
    MA_TYPE(CameraMover)

    // Tweens the position over `time` seconds to position + k * (target' - position), with
    // k = speed clamped to [0, 1] and target' the target scaled by the available directions.
    void MoveTowards(const engine::Vec3& target, float speed, float time,
                     std::function<void()> onComplete = {});
    engine::Vec3 GetTargetPosition(const engine::Vec3& movement) const;

    void SetAvailableDirections(const engine::Vec3& directions) {
        _availableDirections = directions;
    }

private:
    engine::Vec3 _availableDirections{1, 1, 1};
    // Each move starts from where the camera is, so the previous one is stopped rather than
    // left to fight the new one over the same position.
    engine::TweenHandle _move;
};

} // namespace game
