// UnitAttackState: rounds of attacks. Each round the right hand, then the left hand, picks its
// own target, turns the body to it and attacks; then the unit pauses for its attack speed. A
// round that starts with no target in reach goes back to moving.
#pragma once
#include "engine/core/task.h"
#include "game/units/unit_state.h"

namespace engine {
class Transform;
}

namespace game {

class WeaponHolder;
class WeaponsManager;

class UnitAttackState : public UnitState {
public:
    MA_TYPE(UnitAttackState)
    void OnStateEnter() override;
    void OnStateExit() override;
    void LookAtTarget(const engine::Transform& target);

private:
    engine::Task Attacking();
    engine::Task AttackWith(WeaponHolder* hand);
    bool OwnerAlive() const;

    engine::Ref<WeaponsManager> _weaponsManager;
    engine::Ref<engine::Transform> _body;
};

} // namespace game
