// DamagableWithShield: a damageable that loses exactly one health per hit and is untouchable
// for `_duration` seconds of game time after each hit it survives, with a visual shown while
// the shield is up. Shields come down when a level starts.
#pragma once
#include "game/damage/damageable.h"
#include "game/events/dispose_container.h"

namespace engine {
class GameObject;
}

namespace game {

class DamagableWithShield final : public Damageable {
    MA_TYPE(DamagableWithShield)

    void DealDamage(int32_t value, Team team, DamageParameters damageParameters) override;
    // Takes the shield down at once.
    void ResetData();
    bool IsShieldUp() const { return IsTaskRunning(_shieldTimer); }

    void SetDuration(float seconds) { _duration = seconds; }
    void SetShieldVisual(engine::GameObject* visual);

    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task Shield();
    void ShowShield(bool shown);

    engine::Ref<engine::GameObject> _shieldVisual;
    float _duration = 1;
    engine::TaskHandle _shieldTimer;
    EventDisposal _disposal;
};

} // namespace game
