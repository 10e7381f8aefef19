// IAttackAnimator: what a hand needs of its unit's animation to attack: play the attack of this
// hand and weapon kind, call back at its "Attack" moment, end when the animation has ended.
// The unit's animator controller implements it (units sit above weapons).
#pragma once
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "game/weapons/weapon_placement.h"
#include "game/weapons/weapon_type.h"

namespace game {

class IAttackAnimator {
public:
    virtual ~IAttackAnimator() = default;
    virtual engine::Task PlayAttackAndWait(WeaponPlacement placement, AttackType type,
                                           engine::Delegate<void()> onAttack) = 0;
};

} // namespace game
