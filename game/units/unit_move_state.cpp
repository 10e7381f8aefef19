#include "game/units/unit_move_state.h"

#include "engine/physics/rigidbody.h"
#include "game/units/agent_config.h"
#include "game/units/animator_controller.h"
#include "game/units/i_agent_holder.h"
#include "game/units/path_finder.h"
#include "game/units/physics_movement_controller.h"
#include "game/units/unit_state_machine.h"
#include "game/weapons/weapons_manager.h"

namespace game {

MA_REGISTER(UnitMoveState, UnitState)

void UnitMoveState::Reflect(engine::reflect::TypeBuilder<UnitMoveState>& t) {
    t.Field("_movement", &UnitMoveState::_movement)
        .Field("_animatorController", &UnitMoveState::_animatorController);
}

void UnitMoveState::OnStateEnter() {
    IAgentHolder* agent = SM() ? SM()->AgentHolder() : nullptr;
    PhysicsMovementController* movement = _movement.Get();
    if (movement) {
        if (const AgentConfig* config = agent ? agent->Config() : nullptr)
            movement->Init(config->MovementSpeed, config->AngularSpeed);
        movement->Calculate();
    }
    if (auto* animator = _animatorController.Get())
        animator->PlayAnimation(UnitAnimatorController::AnimType::Run);
    Unsubscribe();
    if (WeaponsManager* weapons = agent ? agent->WeaponsManager() : nullptr) {
        weapons->EnemyDetected.Subscribe(
            engine::Delegate<void()>::Bind(this, &UnitMoveState::TrySwitchState));
        _subscribedTo.Reset(weapons);
        // A hand's detection fires once, when a unit comes into its reach; one that came in
        // while this unit waited or fought someone else would never fire again, and the unit
        // would stand beside it without striking. Start the fight with it at once.
        if (weapons->HasEnemies()) TrySwitchState();
    }
}

void UnitMoveState::OnStateExit() {
    if (auto* movement = _movement.Get()) movement->StopMoving();
    Unsubscribe();
}

void UnitMoveState::TrySwitchState() {
    if (UnitStateMachine* machine = SM()) machine->ChangeState(States::Attack);
}

void UnitMoveState::OnDestroy() { Unsubscribe(); }

void UnitMoveState::Unsubscribe() {
    if (WeaponsManager* weapons = _subscribedTo.Get())
        weapons->EnemyDetected.Unsubscribe(
            engine::Delegate<void()>::Bind(this, &UnitMoveState::TrySwitchState));
    _subscribedTo.Reset();
}

} // namespace game
