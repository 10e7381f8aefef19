/*
 * Turns the push carried by a hit into a body impulse and stored ragdoll data. Both effects look
 * for the first RepulsionParameter; without one they change nothing, so the values of an earlier
 * push remain.
 */
#include "game/damage/damage_effects.h"

#include "engine/physics/rigidbody.h"

namespace game {

MA_REGISTER(RepulsionDamagableEffect, DamagablesEffect)
MA_REGISTER(RagdollDirectionDamagableEffect, DamagablesEffect)

void RepulsionDamagableEffect::SetBody(engine::Rigidbody* body) { _rigidbody.Reset(body); }

void RepulsionDamagableEffect::Reflect(engine::reflect::TypeBuilder<RepulsionDamagableEffect>& t) {
    t.Field("_rigidbody", &RepulsionDamagableEffect::_rigidbody);
}

void RagdollDirectionDamagableEffect::Reflect(
    engine::reflect::TypeBuilder<RagdollDirectionDamagableEffect>&) {}

void RepulsionDamagableEffect::TakeDamage(int32_t, Damageable::Team,
                                          DamageParameters damageParameters) {
    const RepulsionParameter* push = RepulsionParameter::FindIn(damageParameters);
    if (!push) return;
    Damageable* owner = GetDamageable();
    // The owner is given the bare direction, with neither power nor flattening applied.
    if (owner) owner->SetRagdollDir(push->Direction());
    AddPunchForce(push->Direction() * push->Power());
}

void RepulsionDamagableEffect::AddPunchForce(const engine::Vec3& power) {
    // The height is dropped: direction (0.6, 0.8, 0) with power 10 arrives as (6, 8, 0), and the
    // body gets (6, 0, 0).
    if (engine::Rigidbody* body = _rigidbody.Get()) body->AddImpulse({power.x, 0, power.z});
}

void RagdollDirectionDamagableEffect::TakeDamage(int32_t, Damageable::Team,
                                                 DamageParameters damageParameters) {
    if (const RepulsionParameter* push = RepulsionParameter::FindIn(damageParameters))
        _ragdollPower = push->Direction() * push->Power();
}

} // namespace game
