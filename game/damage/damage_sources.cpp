/*
 * Turns contacts, a kill request and an explosion into calls of Damageable::DealDamage.
 * DamageCollider sends both trigger and collision contacts through Touch to ThrowDamage, which
 * adds a push; the other two pass no parameters, so their hits push nothing. The team passed along
 * decides who is hurt: a damageable ignores hits of its own team, unless that team is Neitral.
 */
#include "game/damage/damage_sources.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

#include <array>
#include <limits>
#include <memory>

namespace game {

MA_REGISTER(DamageCollider, engine::Behaviour)
MA_REGISTER(DamagableKiller, engine::Behaviour)
MA_REGISTER(Explosion, engine::Behaviour)

void DamageCollider::Reflect(engine::reflect::TypeBuilder<DamageCollider>& t) {
    t.Field("_attachedTeam", &DamageCollider::_attachedTeam)
        .Field("_damageCount", &DamageCollider::_damageCount)
        .Field("_force", &DamageCollider::_force);
}

void DamagableKiller::Reflect(engine::reflect::TypeBuilder<DamagableKiller>& t) {
    t.Field("_damagablesToKill", &DamagableKiller::_damagablesToKill)
        .Method("Kill", &DamagableKiller::Kill);
}

void Explosion::Reflect(engine::reflect::TypeBuilder<Explosion>& t) {
    t.Field("_radius", &Explosion::_radius)
        .Field("_damage", &Explosion::_damage)
        .Field("AttackTeam", &Explosion::AttackTeam)
        .Method("Boom", &Explosion::Boom);
}

void DamageCollider::OnTriggerEnter(engine::Collider& other) { Touch(other.gameObject()); }

void DamageCollider::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) Touch(collision.collider->gameObject());
}

void DamageCollider::Touch(engine::GameObject& other) {
    // Contacts count only between OnEnable and OnDisable; the flag starts false.
    if (!_isEnable) return;
    if (auto* damageable = other.GetComponent<Damageable>()) ThrowDamage(*damageable);
}

void DamageCollider::ThrowDamage(Damageable& damageable) {
    RepulsionParameter push(
        DirectionBetween(transform().Position(), damageable.transform().Position()), _force);
    // The array and the push live on the stack, so nothing reached from DealDamage may keep these
    // pointers.
    const IDamageParameter* parameters[] = {&push};
    damageable.DealDamage(_damageCount, _attachedTeam, parameters);
}

void DamagableKiller::Kill() {
    // Refs that no longer lead to a damageable are skipped. No int32_t health exceeds the value
    // dealt, and Neitral gets past the own-team check.
    for (auto& ref : _damagablesToKill)
        if (Damageable* damageable = ref.Get())
            damageable->DealDamage(std::numeric_limits<int32_t>::max(), Damageable::Team::Neitral,
                                   {});
}

namespace {
// One buffer for every explosion: explosions run one at a time on the main thread.
std::unique_ptr<std::array<engine::RaycastHit, Explosion::HIT_BUFFER_SIZE>> sharedHits;
} // namespace

void Explosion::Awake() {
    if (!sharedHits)
        sharedHits = std::make_unique<std::array<engine::RaycastHit, HIT_BUFFER_SIZE>>();
}

void Explosion::Boom() {
    // Boom may be called before Awake has run, and the buffer must exist before the sweep writes
    // into it.
    if (!sharedHits) Awake();
    auto& hits = *sharedHits;
    int count = engine::PhysicsWorld::Current().SphereCastAll(transform().Position(), _radius,
                                                              engine::Vec3(0, -1, 0), hits);
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = hits[size_t(i)].collider;
        // Leaves out the explosion's own object, so that it does not hurt itself.
        if (!collider || hits[size_t(i)].transform == &transform()) continue;
        // The default AttackTeam of Neitral hurts both sides; Player or Enemy spares its own.
        if (auto* damageable = collider->gameObject().GetComponent<Damageable>())
            damageable->DealDamage(_damage, AttackTeam, {});
    }
}

} // namespace game
