/*
 * Registers the weapon asset type and its fields with the engine's reflection; the class has no
 * other behaviour here.
 */
#include "game/weapons/weapon_config.h"

#include "game/weapons/weapon.h"

namespace game {

MA_REGISTER(WeaponConfig, engine::Asset)

void WeaponConfig::Reflect(engine::reflect::TypeBuilder<WeaponConfig>& t) {
    // Each string is the registered name and is separate from the C++ member's name. A member
    // added to the class also needs an entry here before reflection knows of it.
    t.Field("WithoutVisual", &WeaponConfig::WithoutVisual)
        .Field("Icon", &WeaponConfig::Icon)
        .Field("Type", &WeaponConfig::Type)
        .Field("Template", &WeaponConfig::Template)
        .Field("AttackRadius", &WeaponConfig::AttackRadius)
        .Field("AttackAngle", &WeaponConfig::AttackAngle)
        .Field("AttackSpeed", &WeaponConfig::AttackSpeed)
        .Field("Damage", &WeaponConfig::Damage)
        .Field("AttackType", &WeaponConfig::AttackType)
        .Field("AOERadius", &WeaponConfig::AOERadius)
        .Field("HasRepulsionEffect", &WeaponConfig::HasRepulsionEffect)
        .Field("RepulsionForce", &WeaponConfig::RepulsionForce)
        .Field("Projectile", &WeaponConfig::Projectile);
}

} // namespace game
