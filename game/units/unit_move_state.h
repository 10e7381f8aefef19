// UnitMoveState: the unit follows its path pattern with its run animation until one of its
// hands detects an opposing unit, then attacks.
#pragma once
#include "game/units/unit_state.h"

namespace game {

class PhysicsMovementController;
class UnitAnimatorController;
class WeaponsManager;

class UnitMoveState : public UnitState {
public:
    MA_TYPE(UnitMoveState)
    void OnStateEnter() override;
    void OnStateExit() override;
    void TrySwitchState();

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();

    engine::Ref<PhysicsMovementController> _movement;
    engine::Ref<UnitAnimatorController> _animatorController;
    engine::Ref<WeaponsManager> _subscribedTo;
};

} // namespace game
