// WeaponHolder: one hand of a unit. It holds the hand's weapon, detects opposing units entering
// its sphere trigger (whose radius follows the weapon's reach), chooses a target within reach and
// attacks it through the unit's attack animation, hitting at the animation's "Attack" moment.
#pragma once
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/reflect/reflect.h"
#include "game/weapons/weapon_placement.h"

#include <vector>

namespace engine {
class SphereCollider;
}

namespace game {

class Damageable;
class Weapon;
class WeaponConfig;
class WeaponsManager;

class WeaponHolder : public engine::Behaviour {
public:
    MA_TYPE(WeaponHolder)

    WeaponPlacement Placement() const { return _placement; }
    game::WeaponConfig* WeaponConfig() const { return _weaponConfig.Get(); }
    Weapon* WeaponVisual() const { return _weaponVisual.Get(); }

    void Init(WeaponsManager* weaponsManager);
    // Holds the asset's figures without a weapon object.
    void SetWeapon(game::WeaponConfig* weaponConfig);
    // Holds the weapon object (destroying the one held before), or nothing for null.
    void SetWeapon(Weapon* weapon);

    bool TryGetTarget(Damageable*& target) const;
    Damageable* GetTarget(const game::WeaponConfig& config) const;
    // Live opposing damageables within reach, in the order the sweep met them; the list is
    // shared by every hand and holds until the next reach query.
    const std::vector<Damageable*>& GetDamageables(float maxDistance) const;

    // One attack: the attack animation of this hand, a hit at its "Attack" moment.
    engine::Task Shooting(Damageable* target);
    void Fire(Damageable* target);

    // Raised with this holder when an opposing unit enters the trigger.
    engine::Signal<WeaponHolder*> EnemyDetected;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SetTriggerRadius(float radius);
    // The hit of the swing under way, at its "Attack" moment.
    void Strike();

    WeaponPlacement _placement = WeaponPlacement::RightHand;
    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::SphereCollider> _triggerCollider;
    engine::Ref<game::WeaponConfig> _weaponConfig;
    engine::Ref<WeaponsManager> _weaponsManager;
    engine::Ref<Weapon> _weaponVisual;
    // What the swing under way started with: its hit lands only with the same weapon and config.
    struct Swing {
        engine::Ref<Weapon> weapon;
        bool hadVisual = false;
        engine::Ref<game::WeaponConfig> config;
        engine::Ref<Damageable> aimed;
    };
    Swing _swing;
};

} // namespace game
