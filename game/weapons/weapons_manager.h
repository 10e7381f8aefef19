// WeaponsManager: the hands of one unit. It knows the unit's team, equips the hands, tells
// whether either hand has a target in reach and how much the held weapons lengthen the pause
// between attack rounds. Any hand's detection is raised again as the manager's EnemyDetected.
#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"
#include "game/damage/damageable.h"
#include "game/weapons/i_weapons_manager.h"
#include "game/weapons/weapon_placement.h"

#include <string>
#include <vector>

namespace game {

class AOEDamageDealer;
class MeleeDamageDealer;
class IAttackAnimator;
class WeaponHolder;
class WeaponTypesConfig;

class WeaponsManager : public engine::Behaviour, public IWeaponsManager {
public:
    MA_TYPE(WeaponsManager)
    using WeaponPlacement = game::WeaponPlacement;

    void Init(Damageable::Team team);
    void SpawnWeapon(WeaponPlacement placement, WeaponConfig* weaponConfig) override;
    WeaponHolder* GetWeaponHolder(WeaponPlacement placement) const;
    bool HasEnemies() const;
    float GetAttackBoost(WeaponPlacement placement) const;
    void TryAttack(WeaponHolder* triggeredWeapon);

    Damageable::Team AttachedTeam() const { return _team; }
    // The unit's animator controller seen as what attacks need, or null.
    IAttackAnimator* UnitAnimator() const;
    game::AOEDamageDealer* AoeDamageDealer() const { return _aoeDamageDealer.Get(); }
    game::MeleeDamageDealer* MeleeDamageDealer() const { return _meleeDamageDealer.Get(); }
    // The unit's own damageable (on this object or above it), or null.
    Damageable* OwnDamageable() const { return _ownDamageable.Get(); }
    const std::vector<engine::Ref<WeaponHolder>>& Holders() const { return _weaponsHolder; }
    // Appends "left Axes 1, right Sword 2" ("empty" for a hand without a weapon), for the
    // console and replay digests.
    void DescribeHands(std::string& out) const;

    // Raised when any hand detects an opposing unit.
    engine::Signal<> EnemyDetected;

private:
    void FindAttackAnimator();

    std::vector<engine::Ref<WeaponHolder>> _weaponsHolder;
    Damageable::Team _team = Damageable::Team::Player;
    // An object whose components include an IAttackAnimator (the unit's animator controller).
    engine::Ref<engine::GameObject> _unitAnimator;
    IAttackAnimator* _attackAnimator = nullptr;
    engine::Ref<engine::Object> _attackAnimatorLife;
    engine::Ref<game::AOEDamageDealer> _aoeDamageDealer;
    engine::Ref<game::MeleeDamageDealer> _meleeDamageDealer;
    engine::Ref<WeaponTypesConfig> _config;
    engine::Ref<Damageable> _ownDamageable;
    bool _bound = false;
};

} // namespace game
