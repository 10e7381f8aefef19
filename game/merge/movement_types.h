// Movement types of the flight tweens: one instance moves one object from where its move
// started toward a (possibly moving) target. Progress runs from 0 to 1 at Speed divided by the
// straight distance measured at the start, so a move ends after Distance / Speed seconds at the
// latest, whatever the curve's length and however the target moves.
#pragma once
#include "engine/core/math.h"

namespace game {

// The cubic Bezier point for t with control points p0 to p3.
engine::Vec3 CubicBezier(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                         const engine::Vec3& p3, float t);

class MovementTypeBase {
public:
    virtual ~MovementTypeBase() = default;

    float Speed = 5;
    engine::Vec3 InitialPosition{0};
    float Distance = 0;
    float StepScale = 0;
    float Progress = 0;

    void Init(const engine::Vec3& initialPosition, const engine::Vec3& targetPosition);

    virtual void OnInit() {}
    virtual engine::Vec3 NextPosition(const engine::Vec3& targetPosition, float delta) = 0;

protected:
    // Progress = min(Progress + StepScale * delta, 1); a move of no length ends at once.
    float Advance(float delta);
};

class BezierMovement final : public MovementTypeBase {
public:
    BezierMovement(const engine::Vec3& p2OffsetFromP1, const engine::Vec3& p3OffsetFromP4)
        : _p2OffsetFromP1(p2OffsetFromP1), _p3OffsetFromP4(p3OffsetFromP4) {}

    void OnInit() override;
    engine::Vec3 NextPosition(const engine::Vec3& targetPosition, float delta) override;

private:
    engine::Vec3 _p1{0}, _p2{0}, _p3{0}, _p4{0};
    engine::Vec3 _p2OffsetFromP1;
    engine::Vec3 _p3OffsetFromP4;
};

class ParabolaMovement final : public MovementTypeBase {
public:
    explicit ParabolaMovement(float arcHeight) : _arcHeight(arcHeight) { OnInit(); }

    float ArcHeight() const { return _arcHeight; }
    void SetArcHeight(float arcHeight) {
        _arcHeight = arcHeight;
        OnInit();
    }

    void OnInit() override { _targetArcHeight = _arcHeight * Distance; }
    engine::Vec3 NextPosition(const engine::Vec3& targetPosition, float delta) override;

private:
    float _arcHeight;
    float _targetArcHeight = 0;
};

} // namespace game
