// Damage sources that content places: DamageCollider hurts what touches it (with a push away
// from it), DamagableKiller kills a list of damageables on demand, Explosion hurts everything
// within its radius and below it.
#pragma once
#include "game/damage/damageable.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <vector>

namespace game {

class DamageCollider final : public engine::Behaviour {
    MA_TYPE(DamageCollider)

    void ThrowDamage(Damageable& damageable);

    void OnEnable() override { _isEnable = true; }
    void OnDisable() override { _isEnable = false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Touch(engine::GameObject& other);

    Damageable::Team _attachedTeam = Damageable::Team::Enemy;
    int32_t _damageCount = 1;
    float _force = 1;
    bool _isEnable = false;
};

class DamagableKiller final : public engine::Behaviour {
    MA_TYPE(DamagableKiller)

    // A Neitral hit of the largest health on every listed damageable; immortals survive it.
    void Kill();
    void SetTargets(std::vector<engine::Ref<Damageable>> targets) {
        _damagablesToKill = std::move(targets);
    }

private:
    std::vector<engine::Ref<Damageable>> _damagablesToKill;
};

class Explosion final : public engine::Behaviour {
    MA_TYPE(Explosion)

    static constexpr size_t HIT_BUFFER_SIZE = 32;

    // Sweeps a sphere of the radius straight down from here, without a length limit; each
    // collider met (at most 32) that carries a Damageable takes the damage once.
    void Boom();

    void Awake() override;
    void SetRadius(float radius) { _radius = radius; }
    void SetDamage(int32_t damage) { _damage = damage; }
    void SetAttackTeam(Damageable::Team team) { AttackTeam = team; }

    Damageable::Team AttackTeam = Damageable::Team::Neitral;

private:
    float _radius = 1;
    int32_t _damage = 5;
};

} // namespace game
