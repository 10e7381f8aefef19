/*
 * Lets one hit through, then holds off the next ones while a timed task runs. DealDamage starts
 * Shield, and its running task is itself the shielded state; the visual only follows it. ResetData
 * ends both early, on request or on the Restart event, which is subscribed to while the component
 * is enabled.
 */
#include "game/damage/damagable_with_shield.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/task.h"

namespace game {

MA_REGISTER(DamagableWithShield, Damageable)

void DamagableWithShield::Reflect(engine::reflect::TypeBuilder<DamagableWithShield>& t) {
    t.Field("_shieldVisual", &DamagableWithShield::_shieldVisual)
        .Field("_duration", &DamagableWithShield::_duration)
        .Method("ResetData", &DamagableWithShield::ResetData);
}

void DamagableWithShield::OnAwake() { ShowShield(false); }

// The level loop's Restart loads a level anew: the shield comes down with it, so that a level
// never starts with a shield left up by the last one.
void DamagableWithShield::OnEnable() {
    // The base hook puts the damageable in the registry; without it GetAll would not list this
    // one.
    Damageable::OnEnable();
    EventManager::Add(MainEnumEvent::Restart,
                      engine::Delegate<void()>::Bind(this, &DamagableWithShield::ResetData))
        .AddTo(_disposal);
}

void DamagableWithShield::OnDisable() {
    Damageable::OnDisable();
    _disposal.Dispose();
}

void DamagableWithShield::ResetData() {
    ShowShield(false);
    // Stopping the task keeps an old timer from hiding the visual of a later shield.
    StopTask(_shieldTimer);
    _shieldTimer = {};
}

void DamagableWithShield::DealDamage(int32_t, Team team, DamageParameters damageParameters) {
    if (IsShieldUp()) return;
    // The hit's own value is replaced by 1: a hit of 50 at 3 health leaves 2.
    Damageable::DealDamage(1, team, damageParameters);
    if (IsAlive()) _shieldTimer = StartTask(Shield());
}

engine::Task DamagableWithShield::Shield() {
    ShowShield(true);
    co_await engine::WaitForSeconds{_duration};
    ShowShield(false);
    _shieldTimer = {};
}

void DamagableWithShield::SetShieldVisual(engine::GameObject* visual) {
    _shieldVisual.Reset(visual);
}

void DamagableWithShield::ShowShield(bool shown) {
    if (engine::GameObject* visual = _shieldVisual.Get()) visual->SetActive(shown);
}

} // namespace game
