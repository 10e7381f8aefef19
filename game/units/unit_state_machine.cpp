/*
 * Runs a unit by holding at most one state component and swapping it in ChangeState, which the
 * states themselves call when they want to move on. The two machines differ in the states they
 * offer and in how they begin: an enemy starts in WaitPlayer, while the hero starts moving, or
 * stays in Idle until StartGame if the start gate is held. Init comes first in both, since it
 * gives the states their machine and records the agent.
 */
#include "game/units/unit_state_machine.h"

#include "game/base/game_start_gate.h"
#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/units/i_agent_holder.h"
#include "game/units/unit_attack_state.h"
#include "game/units/unit_move_state.h"
#include "game/units/unit_wait_player_state.h"
#include "game/weapons/weapons_manager.h"

namespace game {

MA_REGISTER_ABSTRACT(UnitStateMachine, engine::Behaviour)
MA_REGISTER(EnemyStateMachine, UnitStateMachine)
MA_REGISTER(PlayerStateMachine, UnitStateMachine)

void UnitStateMachine::Reflect(engine::reflect::TypeBuilder<UnitStateMachine>&) {}

void UnitStateMachine::SetAgentHolder(IAgentHolder* agentHolder) {
    _agentHolder = agentHolder;
    // The interface pointer cannot tell when its object is gone, so a Ref to the same object is
    // kept beside it. The cast gives null for a holder that is not an engine object.
    _agentLife.Reset(dynamic_cast<engine::Object*>(agentHolder));
}

// The state and its value are updated before OnStateEnter because that call may change state
// again. When UnitMoveState is entered with an enemy in reach, the nested call exits Move and
// enters Attack; the outer call then has nothing left to write, so Attack stands. Asking for the
// current state exits it and enters it again.
void UnitStateMachine::ChangeState(UnitState::States state) {
    if (UnitState* current = _currentState.Get()) current->OnStateExit();
    _currentState.Reset(GetUnitState(state));
    // A state without a component is recorded as Idle: a PlayerStateMachine asked for WaitPlayer
    // reports Idle, not a state it cannot be in.
    _currentValue = _currentState ? state : UnitState::States::Idle;
    if (UnitState* next = _currentState.Get()) next->OnStateEnter();
}

void EnemyStateMachine::Reflect(engine::reflect::TypeBuilder<EnemyStateMachine>& t) {
    t.Field("_unitWaitPlayerState", &EnemyStateMachine::_unitWaitPlayerState)
        .Field("_unitMoveState", &EnemyStateMachine::_unitMoveState)
        .Field("_unitAttackState", &EnemyStateMachine::_unitAttackState);
}

void EnemyStateMachine::Init(IAgentHolder* agentHolder) {
    SetAgentHolder(agentHolder);
    // Each state needs its machine before ChangeState below enters one of them. Missing states are
    // passed over.
    if (auto* move = _unitMoveState.Get()) move->Init(this);
    if (auto* attack = _unitAttackState.Get()) attack->Init(this);
    if (auto* wait = _unitWaitPlayerState.Get()) wait->Init(this);
    ChangeState(UnitState::States::WaitPlayer);
}

UnitState* EnemyStateMachine::GetUnitState(UnitState::States state) const {
    switch (state) {
    case UnitState::States::Attack: return _unitAttackState.Get();
    case UnitState::States::Move: return _unitMoveState.Get();
    case UnitState::States::WaitPlayer: return _unitWaitPlayerState.Get();
    default: return nullptr;
    }
}

void PlayerStateMachine::Reflect(engine::reflect::TypeBuilder<PlayerStateMachine>& t) {
    t.Field("_unitMoveState", &PlayerStateMachine::_unitMoveState)
        .Field("_unitAttackState", &PlayerStateMachine::_unitAttackState);
}

void PlayerStateMachine::Init(IAgentHolder* agentHolder) {
    SetAgentHolder(agentHolder);
    if (auto* move = _unitMoveState.Get()) move->Init(this);
    if (auto* attack = _unitAttackState.Get()) attack->Init(this);
    // Drops the subscription of an earlier Init, so that calling Init again does not leave two.
    _startDisposal.Dispose();
    _waitingForPlay = GameStartGate::IsHeld();
    if (!_waitingForPlay) {
        ChangeState(UnitState::States::Move);
        return;
    }
    // Idle has no component, so the hero stands still. On a repeated Init this also exits the
    // state that was still running.
    ChangeState(UnitState::States::Idle);
    EventManager::Add(GameStatesEM::StartGame,
                      EventManager::Callback::Bind(this, &PlayerStateMachine::OnGameStarted))
        .AddTo(_startDisposal);
}

// The subscription stays until the next Init or the end of the machine: removing it during the
// raise would skip the subscriber after it.
void PlayerStateMachine::OnGameStarted() {
    // The subscription outlives the first StartGame, so later ones arrive here too; the flag lets
    // only the first after Init count.
    if (!_waitingForPlay) return;
    _waitingForPlay = false;
    // If something else has already taken the hero out of Idle, that state is kept.
    if (CurrentStateValue() == UnitState::States::Idle) ChangeState(UnitState::States::Move);
}

UnitState* PlayerStateMachine::GetUnitState(UnitState::States state) const {
    switch (state) {
    case UnitState::States::Attack: return _unitAttackState.Get();
    case UnitState::States::Move: return _unitMoveState.Get();
    default: return nullptr;
    }
}

// Appends to the caller's text. A missing machine reads as Idle, and without weapons the text ends
// after the state, as in "state Move".
void DescribeAgent(const UnitStateMachine* machine, const WeaponsManager* weapons,
                   std::string& out) {
    out += "state ";
    out += UnitState::StateName(machine ? machine->CurrentStateValue() : UnitState::States::Idle);
    if (!weapons) return;
    out += ", ";
    weapons->DescribeHands(out);
}

} // namespace game
