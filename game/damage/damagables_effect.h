// DamagablesEffect: a per-hit effect beside a Damageable (push-back, ragdoll direction). The
// damageable on the same object finds its effects on creation and calls TakeDamage for every
// hit it accepts, before its health changes.
#pragma once
#include "game/damage/damageable.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

class DamagablesEffect : public engine::Behaviour {
    MA_TYPE(DamagablesEffect)

    Damageable* GetDamageable() const { return _damageable.Get(); }
    void Init(Damageable* owner) { _damageable.Reset(owner); }

    virtual void TakeDamage(int32_t count, Damageable::Team team,
                            DamageParameters damageParameters) = 0;

private:
    engine::Ref<Damageable> _damageable;
};

} // namespace game
