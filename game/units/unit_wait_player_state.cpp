#include "game/units/unit_wait_player_state.h"

#include "engine/core/game_object.h"
#include "engine/physics/sphere_collider.h"
#include "game/units/unit_state_machine.h"

namespace game {

MA_REGISTER(UnitWaitPlayerState, UnitState)

void UnitWaitPlayerState::Reflect(engine::reflect::TypeBuilder<UnitWaitPlayerState>& t) {
    t.Field("_triggerRadius", &UnitWaitPlayerState::_triggerRadius)
        .Field("_collider", &UnitWaitPlayerState::_collider)
        .Field("_radiusColor", &UnitWaitPlayerState::_radiusColor);
}

void UnitWaitPlayerState::OnStateEnter() {
    _waiting = true;
    if (auto* sphere = _collider.Get()) {
        sphere->SetRadius(_triggerRadius);
        sphere->SetEnabled(true);
    }
}

void UnitWaitPlayerState::OnStateExit() {
    _waiting = false;
    if (auto* sphere = _collider.Get()) sphere->SetEnabled(false);
}

void UnitWaitPlayerState::OnTriggerEnter(engine::Collider& other) {
    // Contacts arrive while the sphere is on; once moving, the state no longer listens.
    if (!_waiting || !other.gameObject().CompareTag(PLAYER_TAG)) return;
    if (UnitStateMachine* machine = SM()) machine->ChangeState(States::Move);
}

} // namespace game
