/*
 * Supplies the weapon-specific parts of the receive animation: the curve for each pooled tween and
 * the test that lets a flight go on.
 */
#include "game/merge/weapon_receive_animation.h"

#include "game/merge/weapon_merge_entity.h"
#include "game/weapons/weapon.h"

namespace game {

MA_REGISTER(WeaponReceiveAnimation, engine::Behaviour)

void WeaponReceiveAnimation::Reflect(engine::reflect::TypeBuilder<WeaponReceiveAnimation>& t) {
    t.Field("_speed", &WeaponReceiveAnimation::_speed)
        .Field("_P2offsetFromP1", &WeaponReceiveAnimation::_p2OffsetFromP1)
        .Field("_P3offsetFromP4", &WeaponReceiveAnimation::_p3OffsetFromP4);
}

std::unique_ptr<BezierMovement> WeaponReceiveAnimation::InitializeMovementTypeBase() {
    // The movement keeps its own copies of the offsets, so changing them later does not reach
    // tweens already in the pool.
    return std::make_unique<BezierMovement>(_p2OffsetFromP1, _p3OffsetFromP4);
}

bool WeaponReceiveAnimation::KeepsMoving(Weapon& weapon) const {
    const WeaponMergeEntity* entity = weapon.MergeLogic();
    return entity && entity->CurrentTile() && !entity->IsDragging();
}

} // namespace game
