// UnitState: one state of a unit's state machine, a component on the unit. The machine enters
// and exits it; the state decides itself when to switch to another.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace game {

class UnitStateMachine;

class UnitState : public engine::Behaviour {
public:
    MA_TYPE(UnitState)

    // Idle has no component: a machine in Idle holds no state.
    enum class States : int32_t { Idle = 0, Attack = 1, Move = 2, WaitPlayer = 3 };

    static const char* StateName(States state);

    virtual void Init(UnitStateMachine* unitStateMachine);
    virtual void OnStateEnter() = 0;
    virtual void OnStateExit() = 0;

    UnitStateMachine* SM() const { return _sm.Get(); }

private:
    engine::Ref<UnitStateMachine> _sm;
};

} // namespace game
