// CameraRotator: turns the rig about the vertical axis to face a point, with an eased tween
// whose length follows the frame time, keeping its pitch and roll.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace game {

class CameraRotator : public engine::Behaviour {
    MA_TYPE(CameraRotator)

    // Tweens the yaw to the heading of `point` over frame time * speed seconds; nothing when
    // the rig already has that heading.
    void RotateTowards(const engine::Vec3& point);

private:
    float _speed = 10;
    engine::Ease _ease = engine::Ease::OutQuad;
    // Only the previous turn is stopped: stopping every tween of the transform would also stop
    // the move the follow state started in the same update.
    engine::TweenHandle _turn;
};

} // namespace game
