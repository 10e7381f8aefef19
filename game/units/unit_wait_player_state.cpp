#include "game/units/unit_wait_player_state.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

#include "game/base/game_start_gate.h"
#include "game/units/unit_state_machine.h"
#include <array>

namespace game {

MA_REGISTER(UnitWaitPlayerState, UnitState)

void UnitWaitPlayerState::Reflect(engine::reflect::TypeBuilder<UnitWaitPlayerState>& t) {
    t.Field("_triggerRadius", &UnitWaitPlayerState::_triggerRadius)
        .Field("_collider", &UnitWaitPlayerState::_collider)
        .Field("_radiusColor", &UnitWaitPlayerState::_radiusColor);
}

void UnitWaitPlayerState::OnStateEnter() {
    _waiting = true;
    _lookForHeroInside = true;
    if (auto* sphere = _collider.Get()) {
        sphere->SetRadius(_triggerRadius);
        sphere->SetEnabled(true);
    }
}

void UnitWaitPlayerState::OnStateExit() {
    _waiting = false;
    _lookForHeroInside = false;
    if (auto* sphere = _collider.Get()) sphere->SetEnabled(false);
}

void UnitWaitPlayerState::FixedUpdate() {
    // Before play the hero may stand inside the zone; it is looked for again once play begins.
    if (!_waiting || !_lookForHeroInside || GameStartGate::IsHeld()) return;
    _lookForHeroInside = false;
    const engine::SphereCollider* sphere = _collider.Get();
    if (!sphere) return;
    std::array<engine::Collider*, 32> inside{};
    const engine::Vec3 centre = sphere->transform().TransformPoint(sphere->Center());
    // Only solid bodies on the hero's layer count: near the board, tiles, weapons and the
    // detection spheres of every unit would otherwise fill the list before the hero is in it.
    const engine::LayerMask heroLayer = engine::LayerMask::GetMask({"Player"});
    const int count = engine::PhysicsWorld::Current().OverlapSphere(
        centre, _triggerRadius, inside, heroLayer, engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        if (inside[size_t(i)] == sphere) continue;
        OnTriggerEnter(*inside[size_t(i)]);
        if (!_waiting) return;
    }
}

void UnitWaitPlayerState::OnTriggerEnter(engine::Collider& other) {
    // Contacts arrive while the sphere is on; once moving, the state no longer listens.
    if (!_waiting || GameStartGate::IsHeld() || !other.gameObject().CompareTag(PLAYER_TAG)) return;
    if (UnitStateMachine* machine = SM()) machine->ChangeState(States::Move);
}

} // namespace game
