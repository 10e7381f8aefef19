// The two ways a weapon's hit reaches damageables: AOEDamageDealer hits everything opposing in a
// sphere around the target's body centre (ranged weapons, projectiles); MeleeDamageDealer hits
// everything opposing inside the unit's view cone (melee weapons).
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"
#include "game/damage/damageable.h"

namespace game {

class FieldOfView;
class WeaponConfig;

class AOEDamageDealer : public engine::Behaviour {
public:
    MA_TYPE(AOEDamageDealer)
    void DealDamage(const WeaponConfig& weaponConfig, Damageable::Team team, Damageable* target);
};

class MeleeDamageDealer : public engine::Behaviour {
public:
    MA_TYPE(MeleeDamageDealer)
    // The target plays no part: the cone decides who is hit.
    void DealDamage(const WeaponConfig& weaponConfig, Damageable::Team team, Damageable* target);
    // How much further than the weapon's radius the cone reaches (world units).
    static constexpr float REACH_TOLERANCE = 0.25f;

private:
    engine::Ref<FieldOfView> _fieldOfView;
};

// One hit of a weapon on a damageable, with a push from `from` towards `towards` when the
// weapon pushes.
void HitWithWeapon(Damageable& victim, const WeaponConfig& weaponConfig, Damageable::Team team,
                   const engine::Vec3& from, const engine::Vec3& towards);

} // namespace game
