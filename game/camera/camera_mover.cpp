/*
 * Starts a linear tween from the rig's current position towards a scaled target, replacing the
 * tween of the call before.
 */
#include "game/camera/camera_mover.h"

#include "engine/core/transform.h"

#include <algorithm>

namespace game {

MA_REGISTER(CameraMover, engine::Behaviour)

void CameraMover::Reflect(engine::reflect::TypeBuilder<CameraMover>& t) {
    t.Field("_availableDirections", &CameraMover::_availableDirections);
}

// Scales the point itself, not the offset from the rig, so a factor of 0 gives coordinate 0 on
// that axis.
engine::Vec3 CameraMover::GetTargetPosition(const engine::Vec3& movement) const {
    return movement * _availableDirections;
}

void CameraMover::MoveTowards(const engine::Vec3& target, float speed, float time,
                              std::function<void()> onComplete) {
    const float k = std::clamp(speed, 0.f, 1.f);
    const engine::Vec3 position = transform().Position();
    // From x 0 to a target at x 10, speed 0.25 ends at 2.5; speed 3 is clamped to 1 and ends at
    // 10, without overshooting.
    const engine::Vec3 destination = position + k * (GetTargetPosition(target) - position);
    engine::TweenRunner& tweens = engine::Tweens();
    tweens.Stop(_move);
    engine::TweenOptions options;
    options.ease = engine::Ease::Linear;
    options.update = engine::TweenUpdate::Physics;
    if (onComplete) options.onComplete = [done = std::move(onComplete)] { done(); };
    _move = tweens.Move(transform(), destination, time, std::move(options));
}

} // namespace game
