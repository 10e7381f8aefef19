// HealthUpgrade: on a unit (the hero), adds the health of the hero-health upgrade track's
// current step to the damageable's maximum and starts it at full health. When the unit's own
// set-up writes its maximum later, the bonus is added again on top of it.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace game {

class Damageable;
class ShopItem;

class HealthUpgrade final : public engine::Behaviour {
    MA_TYPE(HealthUpgrade)
    void Start() override;
    void OnDestroy() override;
    int32_t Bonus() const;

private:
    void OnMaxHpChanged(int32_t difference);
    void Apply(Damageable& damageable);

    engine::Ref<Damageable> _damageable;
    engine::Ref<ShopItem> _upgrade;
    engine::Ref<Damageable> _subscribed;
    bool _applying = false;
};

} // namespace game
