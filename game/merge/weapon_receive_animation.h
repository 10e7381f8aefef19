// WeaponReceiveAnimation: flies received weapons to their tiles along a cubic Bezier curve
// whose inner control points sit at authored offsets from the start and from the target.
//
// A flight ends, without landing, as soon as its weapon is picked up, leaves its tile or is
// destroyed (a weapon is draggable from the moment its tile is claimed): the drag then owns the
// weapon, and no tween is left pointing at a weapon that no longer flies.
#pragma once
#include "engine/reflect/reflect.h"
#include "game/merge/movement_types.h"
#include "game/merge/receiving_animation.h"

namespace game {

class Weapon;

class WeaponReceiveAnimation : public ReceivingAnimation<BezierMovement, Weapon> {
public:
    MA_TYPE(WeaponReceiveAnimation)

protected:
    std::unique_ptr<BezierMovement> InitializeMovementTypeBase() override;
    bool KeepsMoving(Weapon& weapon) const override;

private:
    engine::Vec3 _p2OffsetFromP1{0, 4, 0};
    engine::Vec3 _p3OffsetFromP4{0, 4, 0};
};

} // namespace game
