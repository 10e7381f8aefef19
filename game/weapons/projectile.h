// Projectile: flies in a straight line at its target's body centre as measured when fired,
// covering that offset in 1 / speed seconds, and on touching its target deals its area hit and
// leaves an explosion. Other colliders are flown through. A shot that has landed or outlived its
// lifetime is put away (inactive) and flies again for a later Launch of the same original.
#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/reflect/reflect.h"
#include "game/damage/damageable.h"

#include <vector>

namespace game {

class AOEDamageDealer;
class WeaponConfig;

class Projectile : public engine::Behaviour {
public:
    MA_TYPE(Projectile)
    static constexpr float EXPLOSION_LIFETIME = 3;

    // A put-away shot cloned from `original` placed at `position`, or a new clone; null when the
    // original has no Projectile.
    static Projectile* Launch(const engine::GameObject* original, const engine::Vec3& position);
    // Makes shots of `original` ahead (asleep, see EffectPool::Holder) until it has `count`, and
    // the bursts they leave.
    static void Reserve(const engine::GameObject* original, int count);
    void Fire(WeaponConfig* weaponConfig, Damageable::Team team, Damageable* damageable);
    void OnTriggerEnter(engine::Collider& other) override;
    void Update() override;
    static void ResetForTests() { _shots.clear(); }

private:
    engine::Task Fly(engine::Vec3 offset);

    struct Shot {
        const engine::GameObject* original;
        engine::Ref<Projectile> projectile;
    };
    static inline std::vector<Shot> _shots;
    float _age = 0;       // seconds since Fire
    bool _flying = false; // fired and not yet put away
    bool _landed = false; // hit its target: put away by the next Update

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
