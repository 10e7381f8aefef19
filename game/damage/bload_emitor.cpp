/*
 * Subscribes to the TakeDamage signal of the Damageable on the same object while enabled, and
 * plays one pooled burst for each raise. Awake has to run before OnEnable, because it finds the
 * Damageable that both hooks use; without one they do nothing.
 */
#include "game/damage/bload_emitor.h"

#include "game/damage/damageable.h"
#include "game/utilities/effect_pool.h"

#include "engine/assets/template.h"
#include "engine/core/game_object.h"

namespace game {

MA_REGISTER(BloadEmitor, engine::Behaviour)

void BloadEmitor::Reflect(engine::reflect::TypeBuilder<BloadEmitor>& t) {
    t.Field("_bloodTemplate", &BloadEmitor::_bloodTemplate).Field("_offset", &BloadEmitor::_offset);
}

void BloadEmitor::Awake() {
    _damagable.Reset(GetComponent<Damageable>());
    // Bursts of the unit's blood made at load: the first hits of a fight make no objects.
    EffectPool::Reserve(_bloodTemplate.Get(), RESERVED_BURSTS);
}

void BloadEmitor::OnEnable() {
    if (Damageable* damageable = _damagable.Get())
        damageable->TakeDamage.Subscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &BloadEmitor::Emit));
}

// Binds the same object and method as OnEnable, so that both name one subscription.
void BloadEmitor::OnDisable() {
    if (Damageable* damageable = _damagable.Get())
        damageable->TakeDamage.Unsubscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &BloadEmitor::Emit));
}

// The health lost is ignored: a loss of 1 and a loss of 50 give the same burst.
void BloadEmitor::Emit(int32_t) {
    EffectPool::Play(_bloodTemplate.Get(), transform().Position() + _offset);
}

} // namespace game
