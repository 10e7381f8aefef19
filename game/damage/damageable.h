// Damageable: health, a team and one death for a scene object. Every hit goes through
// DealDamage(amount, attacker's team, parameters); hits of the own team are dropped, Neitral
// hits always pass. The per-hit effects on the same object (DamagablesEffect) react before the
// health changes; at zero health the damageable dies exactly once.
//
// A process-wide registry lists every enabled damageable by team (dead ones included until
// their object is disabled or destroyed):
//
//   auto enemies = Damageable::GetAllEnemysOfTeam(Damageable::Team::Player);
//   if (enemies) for (Damageable* d : *enemies) if (d->IsAlive()) ...
#pragma once
#include "game/damage/damage_parameter.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Rigidbody;
}

namespace game {

class DamagablesEffect;
class IUnitDescription;

class Damageable : public engine::Behaviour {
    MA_TYPE(Damageable)

    enum class Team : int32_t { Player = 0, Enemy = 1, Neitral = 2 };

    // Authored events, wired in content to sounds, particles and animations.
    struct Events {
        MA_TYPE(Events)
        engine::EventList OnDead;
        engine::EventList OnTakeDamage;
        engine::EventList OnHeal;
    };

    using List = std::vector<Damageable*>;

    static constexpr const char* EnemyKillsAnalyticsKey = "Enemy Kills";

    ~Damageable() override;

    virtual int32_t MAXHp() const { return _maxHp; }
    // Raises MaxHPChanged with the difference; the health is left as it is.
    virtual void SetMAXHp(int32_t value);
    virtual int32_t HP() const { return _hp; }
    // Clamped to 0..MAXHp (MAXHp when immortal); raises TakeDamage and OnTakeDamage on a drop,
    // then OnHPChange and OnTakeDamageGlobal. Writing the current value raises nothing.
    virtual void SetHP(int32_t value);
    virtual Team CurrentTeam() const { return _team; }
    // Moves the damageable to the new team's list of the registry (when it is in it).
    virtual void SetCurrentTeam(Team team);
    virtual bool IsImmortal() const { return _isImmortal; }
    virtual void SetIsImmortal(bool immortal) { _isImmortal = immortal; }
    virtual bool IsAlive() const { return _isAlive; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // For subclasses: called at the end of Awake.
    virtual void OnAwake() {}

    virtual void DealDamage(int32_t value, Team team, DamageParameters damageParameters);
    // Only for the damageable's own team.
    virtual void Heal(int32_t value, Team team);
    // Full health and alive, without notifications.
    virtual void ResetHP();
    // A Neitral hit of the whole health; false (and no change) when immortal.
    bool TryKill();
    // Kills even an immortal damageable, which stays immortal afterwards.
    void ForceKill();
    void SetImmortal(bool immortal) { SetIsImmortal(immortal); }

    // The last push direction written by a push effect; zero until the first push.
    engine::Vec3 RagdollDir() const { return _ragdollDir; }
    void SetRagdollDir(const engine::Vec3& direction) { _ragdollDir = direction; }
    // The world centre of mass of the authored body, the point weapons aim at; the object's
    // position when no body is set.
    engine::Vec3 CenterOfBody() const;
    engine::Rigidbody* Body() const;
    const Events& AuthoredEvents() const { return _events; }
    Events& AuthoredEvents() { return _events; }
    // The component of this object that describes the unit (found once, when it woke up), or
    // null: a unit's line is then read without a search through its components.
    const IUnitDescription* Description() const {
        return _descriptionOwner.Get() ? _description : nullptr;
    }

    // The registry's list of the other side's team: Enemy for Player, Player for Enemy (the
    // registry's own list, not a copy; null when it has none); for Neitral a new list of both.
    // Any other value throws std::out_of_range naming "team".
    static std::shared_ptr<const List> GetAllEnemysOfTeam(Team team);
    // The registry's list of that team, or null.
    static std::shared_ptr<const List> GetAll(Team team);

    // Raised when any damageable is enabled, is disabled (OnDestroy is the engine's lifecycle
    // hook, hence the name), and after any damageable's health changed.
    static engine::Signal<Damageable&> OnCreate;
    static engine::Signal<Damageable&> OnDestroyed;
    static engine::Signal<Damageable&> OnTakeDamageGlobal;

    engine::Signal<int32_t> OnHPChange;   // the new health
    engine::Signal<int32_t> MaxHPChanged; // new maximum minus old
    engine::Signal<int32_t> TakeDamage;   // health lost
    engine::Signal<int32_t> OnHeal;       // the requested amount, before the heal
    engine::Signal<> OnDeath;
    engine::Signal<Damageable&> OnDeathDamagable;

    // Empties the registry and drops the static notifications' subscribers (tests).
    static void ResetForTests();

private:
    void Register();
    void Unregister();
    void Die();

    Team _team = Team::Player;
    bool _isImmortal = false;
    int32_t _maxHp = 100;
    Events _events;
    engine::Ref<engine::Rigidbody> _rigidBody;

    bool _isAlive = true;
    bool _dying = false; // the death notifications are running
    int32_t _hp = 0;
    engine::Vec3 _ragdollDir{0};
    std::vector<engine::Ref<DamagablesEffect>> _damagablesEffects;
    engine::Ref<engine::Component> _descriptionOwner; // null once that component is gone
    const IUnitDescription* _description = nullptr;
    std::optional<Team> _registeredTeam; // the list it sits in while enabled
};

} // namespace game
