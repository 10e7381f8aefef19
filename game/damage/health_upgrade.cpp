/*
 * Lifts a damageable's maximum by the upgrade's bonus and keeps it lifted when other code writes
 * that maximum. Start finds the damageable, subscribes to its MaxHPChanged and applies the bonus
 * once; later changes come back through the signal into the same Apply.
 */
#include "game/damage/health_upgrade.h"

#include "game/damage/damageable.h"
#include "game/meta/game_upgrades.h"
#include "game/meta/shop_item.h"

namespace game {

MA_REGISTER(HealthUpgrade, engine::Behaviour)

void HealthUpgrade::Reflect(engine::reflect::TypeBuilder<HealthUpgrade>& t) {
    t.Field("_damageable", &HealthUpgrade::_damageable).Field("_upgrade", &HealthUpgrade::_upgrade);
}

int32_t HealthUpgrade::Bonus() const { return HeroHealthUpgrade::BonusOf(_upgrade.Get()); }

void HealthUpgrade::Start() {
    Damageable* damageable = _damageable.Get();
    if (!damageable) damageable = gameObject().GetComponent<Damageable>();
    if (!damageable) return;
    _subscribed = damageable;
    damageable->MaxHPChanged.Subscribe(
        engine::Delegate<void(int32_t)>::Bind(this, &HealthUpgrade::OnMaxHpChanged));
    Apply(*damageable);
}

void HealthUpgrade::OnDestroy() {
    if (Damageable* damageable = _subscribed.Get())
        damageable->MaxHPChanged.Unsubscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &HealthUpgrade::OnMaxHpChanged));
}

void HealthUpgrade::OnMaxHpChanged(int32_t) {
    if (Damageable* damageable = _subscribed.Get(); damageable && !_applying) Apply(*damageable);
}

void HealthUpgrade::Apply(Damageable& damageable) {
    int32_t bonus = Bonus();
    if (bonus <= 0) return;
    _applying = true;
    // With a bonus of 20, an outside write of 150 ends at 170. This write raises MaxHPChanged too,
    // and without _applying it would add the bonus again without end.
    damageable.SetMAXHp(damageable.MAXHp() + bonus);
    _applying = false;
    damageable.ResetHP();
}

} // namespace game
