/*
 * Launches shots from reused objects and flies them towards an aim point fixed when they are
 * fired. Launch must come before Fire, which measures the flight from where the shot stands. Fly
 * then moves it, OnTriggerEnter deals the damage and marks it landed, and the next Update that
 * sees the mark switches the object off. Being inactive is what makes a shot free for Launch to
 * take again; the shared `_shots` list records which original each shot was cloned from.
 */
#include "game/weapons/projectile.h"

#include "engine/core/static_reset.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/instantiate.h"
#include "game/utilities/effect_pool.h"
#include "game/weapons/damage_dealers.h"
#include "game/weapons/weapon_config.h"
#include <algorithm>

namespace game {

MA_REGISTER(Projectile, engine::Behaviour)

void Projectile::Reflect(engine::reflect::TypeBuilder<Projectile>& t) {
    t.Field("_speed", &Projectile::_speed)
        .Field("_lifetime", &Projectile::_lifetime)
        .Field("_damageDealer", &Projectile::_damageDealer)
        .Field("_explosionTemplate", &Projectile::_explosionTemplate);
}

Projectile* Projectile::Launch(const engine::GameObject* original, const engine::Vec3& position) {
    if (!original) return nullptr;
    std::erase_if(_shots, [](const Shot& s) { return !s.projectile; }); // gone with their scene
    for (Shot& s : _shots) {
        engine::GameObject& object = s.projectile->gameObject();
        // Testing the whole hierarchy also finds a shot that is free only because a parent is
        // inactive. The original must match, since a shot of another kind would look and behave
        // differently.
        if (s.original != original || object.ActiveInHierarchy()) continue;
        // Off first, so that a shot leaving the holder wakes once, where it starts.
        object.SetActive(false);
        object.transform().SetParent(nullptr, false);
        object.transform().SetPositionAndRotation(position, engine::Quat(1, 0, 0, 0));
        object.SetActive(true);
        return s.projectile.Get();
    }
    // No shot of this original is free, so the list grows by one; it has no upper limit.
    engine::GameObject* clone = engine::Instantiate(original, position, engine::Quat(1, 0, 0, 0));
    auto* projectile = clone ? clone->GetComponent<Projectile>() : nullptr;
    if (projectile) _shots.push_back(Shot{original, engine::Ref<Projectile>(projectile)});
    return projectile;
}

void Projectile::Reserve(const engine::GameObject* original, int count) {
    engine::Transform* holder = original ? EffectPool::Holder() : nullptr;
    if (!holder) return;
    std::erase_if(_shots, [](const Shot& s) { return !s.projectile; });
    // Shots in flight count too, so `count` is a total and not a number to add: with 3 present and
    // a count of 5, two are made.
    auto have = std::count_if(_shots.begin(), _shots.end(),
                              [original](const Shot& s) { return s.original == original; });
    for (; have < count; ++have) {
        engine::GameObject* clone =
            engine::Instantiate(original, engine::Vec3(0), engine::Quat(1, 0, 0, 0), holder);
        auto* projectile = clone ? clone->GetComponent<Projectile>() : nullptr;
        if (!projectile) {
            // Launch could never hand out such a clone, and further clones of the same original
            // would be no better, so reserving stops.
            if (clone) engine::Destroy(clone);
            return;
        }
        _shots.push_back(Shot{original, engine::Ref<Projectile>(projectile)});
        // `have` does not yet include the new shot: when it is 2, this is the third, and 3
        // explosions are asked for.
        EffectPool::Reserve(projectile->_explosionTemplate.Get(), int(have) + 1);
    }
}

void Projectile::Fire(WeaponConfig* weaponConfig, Damageable::Team team, Damageable* damageable) {
    _weaponConfig.Reset(weaponConfig);
    _team = team;
    _targetDamageable.Reset(damageable);
    // A reused shot still carries the age and landed mark of its last flight, and either could
    // make Update put it away at once.
    _age = 0;
    _flying = true;
    _landed = false;
    // The aim is taken once, so a target that moves is not followed. Without a target the offset
    // is zero and the shot stays where it is.
    const engine::Vec3 offset =
        damageable ? damageable->CenterOfBody() - transform().Position() : engine::Vec3(0);
    StartTask(Fly(offset));
}

void Projectile::Update() {
    if (!_flying) return; // an original standing in a scene
    _age += engine::Time::DeltaTime();
    // A lifetime of 0 or less sets no time limit, leaving only a landing to end the flight. With a
    // lifetime of 3, an age of 2.9 flies on and 3.0 ends it.
    if (!_landed && (_lifetime <= 0 || _age < _lifetime)) return;
    _flying = false;
    gameObject().SetActive(false);
}

engine::Task Projectile::Fly(engine::Vec3 offset) {
    // The offset is not normalised: every shot takes 1 / speed seconds to its aim point.
    while (!_landed) {
        // With an offset of (10, 0, 0), a speed of 2 and a frame of 0.1 s, the step is 2 units, so
        // the aim point is reached in 0.5 s. The shot does not stop there but flies on until it
        // lands or is put away.
        transform().SetPosition(transform().Position() +
                                offset * engine::Time::DeltaTime() * _speed);
        co_await engine::NextFrame{};
    }
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
    Damageable* target = _targetDamageable.Get();
    // Anything but the chosen target is passed through, other damageables included. Once the
    // target is cleared below, later contacts end here as well.
    if (!target || other.gameObject().GetComponent<Damageable>() != target) return;
    // Without a dealer or weapon no damage is dealt, but the explosion still plays and the shot
    // still lands.
    if (AOEDamageDealer* dealer = _damageDealer.Get(); dealer && _weaponConfig)
        dealer->DealDamage(*_weaponConfig, _team, target);
    if (engine::GameObject* clone =
            EffectPool::Play(_explosionTemplate.Get(), transform().Position());
        clone && !clone->GetComponent<engine::ParticleBurst>())
        engine::Destroy(clone, EXPLOSION_LIFETIME); // not a burst, so not reused

    _targetDamageable.Reset(); // one impact only, even if another collider of it touches
    _landed = true;            // not put away here, inside the contact callbacks
}

MA_STATIC_RESET(Projectile::ResetForTests)

} // namespace game
