/*
 * Coordinates the hands of one unit: it equips them, answers whether either has a target, and
 * merges their enemy detections into one signal. Init must run first, since it supplies the weapon
 * types asset used for spawning, the team the hands compare targets against, and the animator that
 * plays their attacks. Detection runs from a hand's trigger through TryAttack to this object's own
 * EnemyDetected.
 */
#include "game/weapons/weapons_manager.h"

#include "engine/core/game_object.h"
#include "game/weapons/damage_dealers.h"
#include "game/weapons/i_attack_animator.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_holder.h"
#include "game/weapons/weapon_types_config.h"

#include <fmt/format.h>

namespace game {

MA_REGISTER(WeaponsManager, engine::Behaviour)

void WeaponsManager::Reflect(engine::reflect::TypeBuilder<WeaponsManager>& t) {
    t.Field("_weaponsHolder", &WeaponsManager::_weaponsHolder)
        .Field("_unitAnimator", &WeaponsManager::_unitAnimator)
        .Field("_aoeDamageDealer", &WeaponsManager::_aoeDamageDealer)
        .Field("_meleeDamageDealer", &WeaponsManager::_meleeDamageDealer);
}

// Running it again refreshes the asset, team, damageable and animator, while the hands are bound
// only the first time.
void WeaponsManager::Init(Damageable::Team team) {
    _config.Reset(WeaponTypesConfig::InstanceOrNull());
    _team = team;
    _ownDamageable.Reset(GetComponentInParent<Damageable>());
    FindAttackAnimator();
    // The unit's move state subscribes when it first sets off, often mid-fight: room now.
    EnemyDetected.Reserve(1);
    // A second Init (a unit set up again) must not make each detection count twice.
    if (_bound) return;
    _bound = true;
    for (const auto& holder : _weaponsHolder) {
        if (WeaponHolder* hand = holder.Get()) {
            // The hand ignores every trigger until it has its manager, because it needs the
            // manager's team to tell friend from foe.
            hand->Init(this);
            hand->EnemyDetected.Subscribe(
                engine::Delegate<void(WeaponHolder*)>::Bind(this, &WeaponsManager::TryAttack));
        }
    }
}

void WeaponsManager::SpawnWeapon(WeaponPlacement placement, WeaponConfig* weaponConfig) {
    if (!weaponConfig) return;
    WeaponHolder* hand = GetWeaponHolder(placement);
    if (!hand) return;
    if (weaponConfig->WithoutVisual) {
        hand->SetWeapon(weaponConfig);
        return;
    }
    // The clone starts under this object; SetWeapon then moves it to the hand's container, if
    // there is one, and destroys the weapon held before. When spawning fails the hand keeps what
    // it has.
    const WeaponTypesConfig* config = _config.Get();
    Weapon* weapon = config ? config->SpawnWeapon(weaponConfig, &transform()) : nullptr;
    if (weapon) hand->SetWeapon(weapon);
}

WeaponHolder* WeaponsManager::GetWeaponHolder(WeaponPlacement placement) const {
    for (const auto& holder : _weaponsHolder)
        if (WeaponHolder* hand = holder.Get(); hand && hand->Placement() == placement) return hand;
    return nullptr;
}

// Each check runs a fresh reach query, which overwrites the target list shared by all hands, so a
// list obtained earlier must not be used after this call. The left hand is queried only when the
// right finds nothing.
bool WeaponsManager::HasEnemies() const {
    Damageable* target = nullptr;
    if (WeaponHolder* right = GetWeaponHolder(WeaponPlacement::RightHand);
        right && right->TryGetTarget(target))
        return true;
    WeaponHolder* left = GetWeaponHolder(WeaponPlacement::LeftHand);
    return left && left->TryGetTarget(target);
}

// The interface pointer cannot tell whether its component still exists, so the Ref to that same
// component is tested before the pointer is handed out.
IAttackAnimator* WeaponsManager::UnitAnimator() const {
    return _attackAnimatorLife ? _attackAnimator : nullptr;
}

// Both members are cleared first, so a search that finds nothing leaves no stale animator. The
// first component implementing the interface wins, on the assigned animator object or, without
// one, on this object.
void WeaponsManager::FindAttackAnimator() {
    _attackAnimator = nullptr;
    _attackAnimatorLife.Reset();
    engine::GameObject* owner = _unitAnimator ? _unitAnimator.Get() : &gameObject();
    for (const auto& component : owner->Components()) {
        if (auto* animator = dynamic_cast<IAttackAnimator*>(component.get())) {
            _attackAnimator = animator;
            _attackAnimatorLife.Reset(component.get());
            return;
        }
    }
}

float WeaponsManager::GetAttackBoost(WeaponPlacement placement) const {
    const WeaponHolder* hand = GetWeaponHolder(placement);
    const WeaponConfig* config = hand ? hand->WeaponConfig() : nullptr;
    return config ? config->AttackSpeed : 0.f;
}

// Appends to the text already in out. An empty left hand and a level 3 weapon in the right give
// "left empty, right ", the kind's name and " 3"; a hand holding only a config shows no level.
void WeaponsManager::DescribeHands(std::string& out) const {
    auto describe = [this, &out](WeaponPlacement placement) {
        const WeaponHolder* hand = GetWeaponHolder(placement);
        const WeaponConfig* config = hand ? hand->WeaponConfig() : nullptr;
        if (!config) {
            out += "empty";
            return;
        }
        out += WeaponTypeName(config->Type);
        if (const Weapon* weapon = hand->WeaponVisual())
            fmt::format_to(std::back_inserter(out), " {}", weapon->Level());
    };
    out += "left ";
    describe(WeaponPlacement::LeftHand);
    out += ", right ";
    describe(WeaponPlacement::RightHand);
}

// Which hand detected the enemy is dropped here: subscribers learn only that one did.
void WeaponsManager::TryAttack(WeaponHolder*) { EnemyDetected.Raise(); }

} // namespace game
