/*
 * Turns the rig to face a point by changing only its yaw. RotateTowards computes the heading from
 * the rig to the point, keeps the other two angles, and starts an eased tween to that rotation in
 * place of the previous one. The easing curves are registered by name here, for the reflected
 * _ease field.
 */
#include "game/camera/camera_rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

// The easing curves by name, for authored turns.
MA_ENUM(engine::Ease, {"Linear", engine::Ease::Linear}, {"InQuad", engine::Ease::InQuad},
        {"OutQuad", engine::Ease::OutQuad}, {"InOutQuad", engine::Ease::InOutQuad},
        {"InCubic", engine::Ease::InCubic}, {"OutCubic", engine::Ease::OutCubic},
        {"InOutCubic", engine::Ease::InOutCubic}, {"InQuart", engine::Ease::InQuart},
        {"OutQuart", engine::Ease::OutQuart}, {"InOutQuart", engine::Ease::InOutQuart},
        {"InQuint", engine::Ease::InQuint}, {"OutQuint", engine::Ease::OutQuint},
        {"InOutQuint", engine::Ease::InOutQuint}, {"InSine", engine::Ease::InSine},
        {"OutSine", engine::Ease::OutSine}, {"InOutSine", engine::Ease::InOutSine},
        {"InExpo", engine::Ease::InExpo}, {"OutExpo", engine::Ease::OutExpo},
        {"InOutExpo", engine::Ease::InOutExpo}, {"InCirc", engine::Ease::InCirc},
        {"OutCirc", engine::Ease::OutCirc}, {"InOutCirc", engine::Ease::InOutCirc},
        {"InBounce", engine::Ease::InBounce}, {"OutBounce", engine::Ease::OutBounce},
        {"InOutBounce", engine::Ease::InOutBounce}, {"InElastic", engine::Ease::InElastic},
        {"OutElastic", engine::Ease::OutElastic}, {"InOutElastic", engine::Ease::InOutElastic},
        {"InBack", engine::Ease::InBack}, {"OutBack", engine::Ease::OutBack},
        {"InOutBack", engine::Ease::InOutBack})

MA_REGISTER(CameraRotator, engine::Behaviour)

void CameraRotator::Reflect(engine::reflect::TypeBuilder<CameraRotator>& t) {
    t.Field("_speed", &CameraRotator::_speed).Field("_ease", &CameraRotator::_ease);
}

namespace {
// Left squared to spare a root; the limit must then be squared as well, so 1e-10 stands for a
// difference of 1e-5.
float SquaredDistance(const engine::Vec3& a, const engine::Vec3& b) {
    const engine::Vec3 d = a - b;
    return glm::dot(d, d);
}
} // namespace

void CameraRotator::RotateTowards(const engine::Vec3& point) {
    const engine::Vec3 euler = transform().EulerAngles();
    const float yaw = engine::math::Heading(point - transform().Position());
    const engine::Vec3 wanted(euler.x, yaw, euler.z);
    // Already facing the point: no new tween is started. As this comes before the Stop, a turn
    // still running is left to finish.
    if (SquaredDistance(wanted, euler) < 1e-10f) return;
    engine::TweenRunner& tweens = engine::Tweens();
    tweens.Stop(_turn);
    engine::TweenOptions options;
    options.ease = _ease;
    // The duration is the frame time multiplied by _speed, so a larger _speed makes a longer,
    // slower turn: at 0.02 s a frame, 5 gives 0.1 s and 10 gives 0.2 s.
    _turn = tweens.Rotate(transform(), engine::math::Euler(wanted),
                          engine::Time::DeltaTime() * _speed, std::move(options));
}

} // namespace game
