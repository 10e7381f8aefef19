#include "game/weapons/damage_dealers.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/weapons/field_of_view.h"
#include "game/weapons/physics_cache.h"
#include "game/weapons/weapon_config.h"

namespace game {

MA_REGISTER(AOEDamageDealer, engine::Behaviour)
MA_REGISTER(MeleeDamageDealer, engine::Behaviour)

void AOEDamageDealer::Reflect(engine::reflect::TypeBuilder<AOEDamageDealer>&) {}

void MeleeDamageDealer::Reflect(engine::reflect::TypeBuilder<MeleeDamageDealer>& t) {
    t.Field("_fieldOfView", &MeleeDamageDealer::_fieldOfView);
}

void HitWithWeapon(Damageable& victim, const WeaponConfig& weaponConfig, Damageable::Team team,
                   const engine::Vec3& from, const engine::Vec3& towards) {
    // Weapon damage is a float in content; hits are whole numbers, the fraction dropped.
    const int amount = static_cast<int>(weaponConfig.Damage);
    if (!weaponConfig.HasRepulsionEffect) {
        victim.DealDamage(amount, team, {});
        return;
    }
    const RepulsionParameter push(DirectionBetween(from, towards), weaponConfig.RepulsionForce);
    const IDamageParameter* parameters[] = {&push};
    victim.DealDamage(amount, team, parameters);
}

void AOEDamageDealer::DealDamage(const WeaponConfig& weaponConfig, Damageable::Team team,
                                 Damageable* target) {
    if (!target) return;
    const engine::Vec3 centre = target->CenterOfBody();
    const engine::Vec3 from = transform().Position();
    auto hits = PhysicsCache::SharedHits();
    const int count = engine::PhysicsWorld::Current().SphereCastAll(centre, weaponConfig.AOERadius,
                                                                    engine::Vec3(0, 1, 0), hits);
    // Hits are taken in order; a victim's death may destroy nothing before the frame ends, so
    // the buffer's colliders stay valid through the loop.
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = hits[size_t(i)].collider;
        auto* victim = collider ? collider->gameObject().GetComponent<Damageable>() : nullptr;
        if (victim && victim->IsAlive() && victim->CurrentTeam() != team)
            HitWithWeapon(*victim, weaponConfig, team, from, centre);
    }
}

void MeleeDamageDealer::DealDamage(const WeaponConfig& weaponConfig, Damageable::Team team,
                                   Damageable*) {
    FieldOfView* cone = _fieldOfView.Get();
    if (!cone) return;
    // The hand aims with a cast and the hit looks with an overlap, and the two disagree at the
    // very edge of the reach: a foe aimed at from there would never be struck while the unit
    // stands swinging at it. The hit reaches a little further than the aim.
    cone->SetViewRadius(weaponConfig.AttackRadius + REACH_TOLERANCE);
    cone->SetViewAngle(weaponConfig.AttackAngle);
    cone->FindVisibleTargets();
    const engine::Vec3 from = transform().Position();
    for (engine::Collider* collider : cone->VisibleTargets()) {
        auto* victim = collider->gameObject().GetComponent<Damageable>();
        if (victim && victim->IsAlive() && victim->CurrentTeam() != team)
            HitWithWeapon(*victim, weaponConfig, team, from, victim->CenterOfBody());
    }
}

} // namespace game
