/*
 * Runs the fight as one coroutine tied to the state: entering starts Attacking and leaving stops
 * it, wherever it is waiting. Attacking awaits AttackWith for each hand in turn, so the left hand
 * looks for a target only after the right hand's attack has ended. Enemies are checked once per
 * round, while the owner's life is checked before each hand.
 */
#include "game/units/unit_attack_state.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "game/damage/damageable.h"
#include "game/units/i_agent_holder.h"
#include "game/units/unit_state_machine.h"
#include "game/weapons/weapon_holder.h"
#include "game/weapons/weapons_manager.h"

namespace game {

MA_REGISTER(UnitAttackState, UnitState)

void UnitAttackState::Reflect(engine::reflect::TypeBuilder<UnitAttackState>& t) {
    t.Field("_weaponsManager", &UnitAttackState::_weaponsManager)
        .Field("_body", &UnitAttackState::_body);
}

void UnitAttackState::OnStateEnter() { StartTask(Attacking()); }

void UnitAttackState::OnStateExit() { StopAllTasks(); }

void UnitAttackState::LookAtTarget(const engine::Transform& target) {
    if (engine::Transform* body = _body.Get())
        body->LookAt(target.Position(), engine::Vec3(0, 1, 0));
}

// A missing manager or an owner without a Damageable counts as alive; only an owner known to be
// dead holds its hands still.
bool UnitAttackState::OwnerAlive() const {
    const WeaponsManager* weapons = _weaponsManager.Get();
    const Damageable* own = weapons ? weapons->OwnDamageable() : nullptr;
    return !own || own->IsAlive();
}

engine::Task UnitAttackState::AttackWith(WeaponHolder* hand) {
    Damageable* target = nullptr;
    // The hero keeps this state through its death sequence; its hands stay still meanwhile.
    if (!hand || !OwnerAlive() || !hand->TryGetTarget(target)) co_return;
    // Turning comes before the attack, so the body already faces the target when Shooting starts.
    LookAtTarget(target->transform());
    co_await hand->Shooting(target);
}

engine::Task UnitAttackState::Attacking() {
    while (true) {
        WeaponsManager* weapons = _weaponsManager.Get();
        if (!weapons || !weapons->HasEnemies()) {
            // Changing state stops this task: nothing after this line runs.
            if (UnitStateMachine* machine = SM()) machine->ChangeState(States::Move);
            // Reached when there is no machine to change state; the fight then just ends.
            co_return;
        }
        co_await AttackWith(weapons->GetWeaponHolder(WeaponPlacement::RightHand));
        co_await AttackWith(weapons->GetWeaponHolder(WeaponPlacement::LeftHand));
        // Read anew each round, so a changed attack speed counts from the next pause. The value is
        // used as seconds: 0.5 waits half a second, and a larger number means slower attacks.
        IAgentHolder* agent = SM() ? SM()->AgentHolder() : nullptr;
        co_await engine::WaitForSeconds{agent ? agent->GetAttackSpeed() : 1.f};
    }
}

} // namespace game
