// Projectile: flies in a straight line at its target's body centre as measured when fired,
// covering that offset in 1 / speed seconds, and on touching its target deals its area hit and
// leaves an explosion. Other colliders are flown through.
#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/reflect/reflect.h"
#include "game/damage/damageable.h"

namespace game {

class AOEDamageDealer;
class WeaponConfig;

class Projectile : public engine::Behaviour {
public:
    MA_TYPE(Projectile)
    static constexpr float EXPLOSION_LIFETIME = 3;

    void Fire(WeaponConfig* weaponConfig, Damageable::Team team, Damageable* damageable);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Task Fly(engine::Vec3 offset);

    float _speed = 1;
    // A projectile that misses (its target died or moved away) is removed after this many
    // seconds instead of flying on for the rest of the level.
    float _lifetime = 5;
    engine::Ref<AOEDamageDealer> _damageDealer;
    engine::Ref<engine::GameObject> _explosionTemplate;
    engine::Ref<Damageable> _targetDamageable;
    engine::Ref<WeaponConfig> _weaponConfig;
    Damageable::Team _team = Damageable::Team::Player;
};

} // namespace game
