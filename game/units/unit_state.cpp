/*
 * Holds what the concrete states share: the link back to their machine, which they use to switch
 * state, and the names of the states for content and text.
 */
#include "game/units/unit_state.h"

#include "game/units/unit_state_machine.h"

namespace game {

MA_ENUM(UnitState::States, {"Idle", UnitState::States::Idle}, {"Attack", UnitState::States::Attack},
        {"Move", UnitState::States::Move}, {"WaitPlayer", UnitState::States::WaitPlayer})
MA_REGISTER_ABSTRACT(UnitState, engine::Behaviour)

void UnitState::Reflect(engine::reflect::TypeBuilder<UnitState>&) {}

const char* UnitState::StateName(States state) {
    switch (state) {
    case States::Attack: return "Attack";
    case States::Move: return "Move";
    case States::WaitPlayer: return "WaitPlayer";
    // Covers Idle and any value outside the enum, so the result is never null.
    default: return "Idle";
    }
}

// Has to run before the state is entered, as SM() gives null until then.
void UnitState::Init(UnitStateMachine* unitStateMachine) { _sm.Reset(unitStateMachine); }

} // namespace game
