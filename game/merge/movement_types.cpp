/*
 * Turns elapsed time into positions along a Bezier curve or an arc. Init fixes the start, the
 * straight distance and the step scale; each NextPosition call then advances Progress once and
 * evaluates the path against the target passed in, so Init has to come first.
 */
#include "game/merge/movement_types.h"

#include <algorithm>

namespace game {

engine::Vec3 CubicBezier(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                         const engine::Vec3& p3, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

void MovementTypeBase::Init(const engine::Vec3& initialPosition,
                            const engine::Vec3& targetPosition) {
    InitialPosition = initialPosition;
    Progress = 0;
    Distance = glm::distance(initialPosition, targetPosition);
    // With Speed 5 and Distance 10 this is 0.5, so a delta of 0.1 adds 0.05 to Progress.
    StepScale = Distance > 0 ? Speed / Distance : 0;
    // Runs last because an override may read Distance, as the parabola does.
    OnInit();
}

float MovementTypeBase::Advance(float delta) {
    Progress = Distance > 0 ? std::min(Progress + StepScale * delta, 1.f) : 1.f;
    return Progress;
}

void BezierMovement::OnInit() {
    _p1 = InitialPosition;
    _p2 = InitialPosition + _p2OffsetFromP1;
}

engine::Vec3 BezierMovement::NextPosition(const engine::Vec3& targetPosition, float delta) {
    const float t = Advance(delta);
    _p4 = targetPosition;
    _p3 = targetPosition + _p3OffsetFromP4;
    return CubicBezier(_p1, _p2, _p3, _p4, t);
}

engine::Vec3 ParabolaMovement::NextPosition(const engine::Vec3& targetPosition, float delta) {
    const float t = Advance(delta);
    const float k = std::max(t, 0.f);
    engine::Vec3 p = InitialPosition + (targetPosition - InitialPosition) * k;
    // The factor is 0 at t = 0 and t = 1 and 1 at t = 0.5, so the ends stay on the straight line.
    p.y += _targetArcHeight * (1 - 4 * (t - 0.5f) * (t - 0.5f));
    return p;
}

} // namespace game
