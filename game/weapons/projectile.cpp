#include "game/weapons/projectile.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/instantiate.h"
#include "game/utilities/effect_pool.h"
#include "game/weapons/damage_dealers.h"
#include "game/weapons/weapon_config.h"

namespace game {

MA_REGISTER(Projectile, engine::Behaviour)

void Projectile::Reflect(engine::reflect::TypeBuilder<Projectile>& t) {
    t.Field("_speed", &Projectile::_speed)
        .Field("_lifetime", &Projectile::_lifetime)
        .Field("_damageDealer", &Projectile::_damageDealer)
        .Field("_explosionTemplate", &Projectile::_explosionTemplate);
}

void Projectile::Fire(WeaponConfig* weaponConfig, Damageable::Team team, Damageable* damageable) {
    _weaponConfig.Reset(weaponConfig);
    _team = team;
    _targetDamageable.Reset(damageable);
    const engine::Vec3 offset =
        damageable ? damageable->CenterOfBody() - transform().Position() : engine::Vec3(0);
    if (_lifetime > 0) engine::Destroy(&gameObject(), _lifetime);
    StartTask(Fly(offset));
}

engine::Task Projectile::Fly(engine::Vec3 offset) {
    // The offset is not normalised: every shot takes 1 / speed seconds to its aim point.
    while (true) {
        transform().SetPosition(transform().Position() +
                                offset * engine::Time::DeltaTime() * _speed);
        co_await engine::NextFrame{};
    }
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
    Damageable* target = _targetDamageable.Get();
    if (!target || other.gameObject().GetComponent<Damageable>() != target) return;
    if (AOEDamageDealer* dealer = _damageDealer.Get(); dealer && _weaponConfig)
        dealer->DealDamage(*_weaponConfig, _team, target);
    if (engine::GameObject* clone =
            EffectPool::Play(_explosionTemplate.Get(), transform().Position());
        clone && !clone->GetComponent<engine::ParticleBurst>())
        engine::Destroy(clone, EXPLOSION_LIFETIME); // not a burst, so not reused

    _targetDamageable.Reset(); // one impact only, even if another collider of it touches
    engine::Destroy(&gameObject());
}

} // namespace game
