#include "game/weapons/weapon_holder.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "game/damage/damageable.h"
#include "game/weapons/damage_dealers.h"
#include "game/weapons/i_attack_animator.h"
#include "game/weapons/physics_cache.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapons_manager.h"

#include <algorithm>

namespace game {

MA_REGISTER(WeaponHolder, engine::Behaviour)

void WeaponHolder::Reflect(engine::reflect::TypeBuilder<WeaponHolder>& t) {
    t.Field("_placement", &WeaponHolder::_placement)
        .Field("_container", &WeaponHolder::_container)
        .Field("_triggerCollider", &WeaponHolder::_triggerCollider);
}

void WeaponHolder::Init(WeaponsManager* weaponsManager) { _weaponsManager.Reset(weaponsManager); }

// The reach is in world units, as the target search measures it; the collider scales its radius
// with its object, so a large unit's trigger would otherwise detect the hero beyond its reach,
// switch to attacking, find no target and never be told again while the hero stays inside.
void WeaponHolder::SetTriggerRadius(float radius) {
    auto* trigger = _triggerCollider.Get();
    if (!trigger) return;
    const engine::Vec3 scale = glm::abs(trigger->transform().LossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    trigger->SetRadius(largest > 0.f ? radius / largest : radius);
}

void WeaponHolder::SetWeapon(game::WeaponConfig* weaponConfig) {
    _weaponConfig.Reset(weaponConfig);
    if (weaponConfig) SetTriggerRadius(weaponConfig->AttackRadius);
}

void WeaponHolder::SetWeapon(Weapon* weapon) {
    if (Weapon* held = _weaponVisual.Get()) engine::Destroy(&held->gameObject());
    _weaponVisual.Reset(weapon);
    auto* trigger = _triggerCollider.Get();
    if (!weapon) {
        SetTriggerRadius(0);
        if (trigger) trigger->SetEnabled(false);
        _weaponConfig.Reset();
        return;
    }
    _weaponConfig.Reset(weapon->WeaponConfig());
    if (engine::Transform* container = _container.Get()) {
        weapon->transform().SetParent(container, false);
        weapon->transform().SetLocalPosition(engine::Vec3(0));
        weapon->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    }
    weapon->SwitchState(Weapon::WeaponState::Weapon);
    if (trigger) trigger->SetEnabled(true);
    if (const auto* config = _weaponConfig.Get()) SetTriggerRadius(config->AttackRadius);
}

void WeaponHolder::OnTriggerEnter(engine::Collider& other) {
    const WeaponsManager* manager = _weaponsManager.Get();
    auto* damageable = other.gameObject().GetComponent<Damageable>();
    if (!manager || !damageable || damageable->CurrentTeam() == Damageable::Team::Neitral) return;
    if (damageable->CurrentTeam() != manager->AttachedTeam() && damageable->IsAlive())
        EnemyDetected.Raise(this);
}

const std::vector<Damageable*>& WeaponHolder::GetDamageables(float maxDistance) const {
    // One list for every hand, like the hit buffer: it never holds more than the hits.
    static std::vector<Damageable*> inReach = [] {
        std::vector<Damageable*> list;
        list.reserve(PhysicsCache::HIT_BUFFER_SIZE);
        return list;
    }();
    inReach.clear();
    const WeaponsManager* manager = _weaponsManager.Get();
    if (!manager) return inReach;
    auto hits = PhysicsCache::SharedHits();
    // Straight up and without a length limit: everything touching the sphere where it starts
    // is in reach, plus the column above it. Damageables are solid bodies: the triggers around
    // (reach and wait spheres) are left out, so they cost no test and never fill the hits.
    const int count = engine::PhysicsWorld::Current().SphereCastAll(
        transform().Position(), maxDistance, engine::Vec3(0, 1, 0), hits,
        engine::PhysicsWorld::INFINITE_DISTANCE, engine::PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
        engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = hits[size_t(i)].collider;
        auto* damageable = collider ? collider->gameObject().GetComponent<Damageable>() : nullptr;
        if (damageable && damageable->IsAlive() &&
            damageable->CurrentTeam() != manager->AttachedTeam())
            inReach.push_back(damageable);
    }
    return inReach;
}

Damageable* WeaponHolder::GetTarget(const game::WeaponConfig& config) const {
    const auto& list = GetDamageables(config.AttackRadius);
    const engine::Vec3 origin = transform().Position();
    constexpr float DISTANCE_BOUND = 2147483648.f;
    const bool farthest = config.AttackType == AttackType::Ranged;
    if (!farthest && config.AttackType != AttackType::Melee) return nullptr;
    Damageable* best = nullptr;
    float bestDistance = farthest ? -1.f : DISTANCE_BOUND;
    for (Damageable* candidate : list) {
        const float distance = glm::distance(origin, candidate->transform().Position());
        if (distance > DISTANCE_BOUND) continue;
        // Strict comparisons: on equal distances the earlier one stays.
        if (farthest ? distance > bestDistance : distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

bool WeaponHolder::TryGetTarget(Damageable*& target) const {
    target = nullptr;
    const game::WeaponConfig* config = _weaponConfig.Get();
    if (!config) return false;
    target = GetTarget(*config);
    return target != nullptr;
}

engine::Task WeaponHolder::Shooting(Damageable* target) {
    WeaponsManager* manager = _weaponsManager.Get();
    const game::WeaponConfig* config = _weaponConfig.Get();
    IAttackAnimator* animator = manager ? manager->UnitAnimator() : nullptr;
    if (!config || !animator) co_return;
    // The weapon that starts the swing is the one that hits: equipping another hand weapon
    // mid-swing destroys this one, and its hit is then dropped. The swing is kept here and the
    // callback is bound to this hand, so an attack allocates nothing.
    _swing = Swing{_weaponVisual, static_cast<bool>(_weaponVisual), _weaponConfig,
                   engine::Ref<Damageable>(target)};
    // Made before the co_await: GCC 12 destroys temporaries of a co_await expression twice.
    engine::Task attack =
        animator->PlayAttackAndWait(_placement, config->AttackType,
                                    engine::Delegate<void()>::Bind(this, &WeaponHolder::Strike));
    co_await std::move(attack);
}

void WeaponHolder::Strike() {
    if (_swing.hadVisual && WeaponVisual() != _swing.weapon.Get()) return;
    if (WeaponConfig() != _swing.config.Get()) return;
    Fire(_swing.aimed.Get());
}

void WeaponHolder::Fire(Damageable* target) {
    WeaponsManager* manager = _weaponsManager.Get();
    game::WeaponConfig* config = _weaponConfig.Get();
    if (!manager || !config) return;
    // A dead unit's hands never hit, whatever its animation still plays.
    if (const Damageable* own = manager->OwnDamageable(); own && !own->IsAlive()) return;
    const Damageable::Team team = manager->AttachedTeam();
    if (config->AttackType == AttackType::Melee) {
        if (auto* melee = manager->MeleeDamageDealer()) melee->DealDamage(*config, team, target);
        return;
    }
    if (!target) return;
    if (config->Projectile) {
        if (Weapon* weapon = _weaponVisual.Get()) weapon->Shoot(team, target);
        return;
    }
    if (auto* area = manager->AoeDamageDealer()) area->DealDamage(*config, team, target);
}

} // namespace game
