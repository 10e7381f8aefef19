// WeaponConfig: the asset of one level of one weapon kind: its template, its reach and damage.
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"
#include "engine/render/texture.h"
#include "game/weapons/weapon_type.h"

namespace game {

class Weapon;

class WeaponConfig : public engine::Asset {
public:
    MA_TYPE(WeaponConfig)

    // A hand given this weapon keeps no weapon object of its own, only these values.
    bool WithoutVisual = false;
    // A picture of the weapon; nothing in the game reads it.
    engine::Ref<engine::Texture> Icon;
    WeaponType Type = WeaponType::Axes;
    // Cloned for every weapon of this kind and level.
    engine::Ref<Weapon> Template;
    float AttackRadius = 1;
    float AttackAngle = 90;
    float AttackSpeed = 0;
    float Damage = 1;
    game::AttackType AttackType = game::AttackType::Melee;
    float AOERadius = 0;
    bool HasRepulsionEffect = false;
    float RepulsionForce = 0;
    // A template with a Projectile component, or none: a ranged hit is then dealt at once.
    engine::Ref<engine::GameObject> Projectile;
};

} // namespace game
