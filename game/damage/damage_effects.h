// The per-hit effects beside a Damageable that read a hit's push (its first RepulsionParameter):
// RepulsionDamagableEffect pushes a body back horizontally and remembers the direction for the
// death ragdoll; RagdollDirectionDamagableEffect keeps the last push as direction x power.
#pragma once
#include "game/damage/damagables_effect.h"

#include "engine/core/math.h"

namespace engine {
class Rigidbody;
}

namespace game {

class RepulsionDamagableEffect final : public DamagablesEffect {
    MA_TYPE(RepulsionDamagableEffect)

    void TakeDamage(int32_t count, Damageable::Team team,
                    DamageParameters damageParameters) override;
    // An impulse of the power's horizontal part on the body.
    void AddPunchForce(const engine::Vec3& power);

    void SetBody(engine::Rigidbody* body);

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
};

class RagdollDirectionDamagableEffect final : public DamagablesEffect {
    MA_TYPE(RagdollDirectionDamagableEffect)

    void TakeDamage(int32_t count, Damageable::Team team,
                    DamageParameters damageParameters) override;
    engine::Vec3 RagdollPower() const { return _ragdollPower; }

private:
    engine::Vec3 _ragdollPower{0};
};

} // namespace game
