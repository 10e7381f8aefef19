// The state machines of the hero and of the enemies: the current state, switching (exit the old,
// enter the new; the same state is exited and entered again) and the unit that owns them.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "game/events/dispose_container.h"
#include "game/units/unit_state.h"

#include <string>

namespace game {

class IAgentHolder;
class UnitAttackState;
class UnitMoveState;
class UnitWaitPlayerState;
class WeaponsManager;

class UnitStateMachine : public engine::Behaviour {
public:
    MA_TYPE(UnitStateMachine)

    IAgentHolder* AgentHolder() const { return _agentLife ? _agentHolder : nullptr; }
    UnitState* CurrentState() const { return _currentState.Get(); }
    // The value of the current state (Idle when there is none).
    UnitState::States CurrentStateValue() const { return _currentValue; }
    void ChangeState(UnitState::States state);
    virtual UnitState* GetUnitState(UnitState::States state) const = 0;

protected:
    void SetAgentHolder(IAgentHolder* agentHolder);

private:
    IAgentHolder* _agentHolder = nullptr;
    engine::Ref<engine::Object> _agentLife;
    engine::Ref<UnitState> _currentState;
    UnitState::States _currentValue = UnitState::States::Idle;
};

// Enemies wait for the hero, then move and attack.
class EnemyStateMachine : public UnitStateMachine {
public:
    MA_TYPE(EnemyStateMachine)
    void Init(IAgentHolder* agentHolder);
    UnitState* GetUnitState(UnitState::States state) const override;

private:
    engine::Ref<UnitWaitPlayerState> _unitWaitPlayerState;
    engine::Ref<UnitMoveState> _unitMoveState;
    engine::Ref<UnitAttackState> _unitAttackState;
};

// The hero moves from the start (or, while the start popup holds it, once play begins) and
// attacks what its hands detect.
class PlayerStateMachine : public UnitStateMachine {
public:
    MA_TYPE(PlayerStateMachine)
    void Init(IAgentHolder* agentHolder);
    UnitState* GetUnitState(UnitState::States state) const override;

private:
    void OnGameStarted();

    engine::Ref<UnitMoveState> _unitMoveState;
    engine::Ref<UnitAttackState> _unitAttackState;
    EventDisposal _startDisposal;
    bool _waitingForPlay = false;
};

// Appends "state Move, left Axes 1, right Sword 2" (the console's unit list, replay digests).
void DescribeAgent(const UnitStateMachine* machine, const WeaponsManager* weapons,
                   std::string& out);

} // namespace game
