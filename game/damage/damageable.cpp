/*
 * Keeps a unit's health, decides which hits count, and announces damage, healing and death. Hits
 * and heals go through SetHP, which limits the value and raises the health signals; DealDamage
 * then calls Die when health has reached 0. Alongside, a registry shared by all damageables lists
 * the enabled ones by team: OnEnable adds, OnDisable and the destructor remove, and GetAll and
 * GetAllEnemysOfTeam read it.
 */
#include "game/damage/damageable.h"

#include "game/audio/sound_player.h"
#include "game/damage/damagables_effect.h"
#include "game/damage/i_unit_description.h"
#include "game/meta/variable_tracker.h"

#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace game {

MA_REGISTER(Damageable, engine::Behaviour)
MA_REGISTER(Damageable::Events, engine::reflect::NoBase)
MA_REGISTER_ABSTRACT(DamagablesEffect, engine::Behaviour)
MA_ENUM(Damageable::Team, {"Player", Damageable::Team::Player}, {"Enemy", Damageable::Team::Enemy},
        {"Neitral", Damageable::Team::Neitral})

engine::Signal<Damageable&> Damageable::OnCreate;
engine::Signal<Damageable&> Damageable::OnDestroyed;
engine::Signal<Damageable&> Damageable::OnTakeDamageGlobal;

void Damageable::Reflect(engine::reflect::TypeBuilder<Damageable>& t) {
    t.Field("_team", &Damageable::_team)
        .Field("_isImmortal", &Damageable::_isImmortal)
        .Field("_maxHp", &Damageable::_maxHp)
        .Field("_events", &Damageable::_events)
        .Field("_rigidBody", &Damageable::_rigidBody)
        .Method("TryKill", &Damageable::TryKill)
        .Method("ForceKill", &Damageable::ForceKill)
        .Method("ResetHP", &Damageable::ResetHP)
        .Method("SetImmortal", &Damageable::SetImmortal);
}

void Damageable::Events::Reflect(engine::reflect::TypeBuilder<Events>& t) {
    t.Field("OnDead", &Events::OnDead)
        .Field("OnTakeDamage", &Events::OnTakeDamage)
        .Field("OnHeal", &Events::OnHeal);
}

void DamagablesEffect::Reflect(engine::reflect::TypeBuilder<DamagablesEffect>&) {}

namespace {

// The registry by team; a team's list is created the first time a damageable joins it.
std::map<Damageable::Team, std::shared_ptr<Damageable::List>>& Registry() {
    static std::map<Damageable::Team, std::shared_ptr<Damageable::List>> registry;
    return registry;
}

Damageable::List& ListOf(Damageable::Team team) {
    auto& list = Registry()[team];
    if (!list) list = std::make_shared<Damageable::List>();
    return *list;
}

void RemoveFirst(Damageable::List& list, Damageable* damageable) {
    auto it = std::find(list.begin(), list.end(), damageable);
    if (it != list.end()) list.erase(it);
}

// Callers compute in int64_t and narrow here, so that a result beyond int32_t stops at the limit
// instead of overflowing: 5 + 2147483647 gives 2147483647.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

Damageable::~Damageable() { Unregister(); }

void Damageable::Awake() {
    std::vector<DamagablesEffect*> effects;
    gameObject().GetComponents(effects);
    for (DamagablesEffect* effect : effects) {
        effect->Init(this);
        _damagablesEffects.emplace_back(effect);
    }
    // The first component that implements IUnitDescription wins. A ref to the component is kept
    // beside the interface pointer, which by itself cannot tell when its owner is gone.
    for (const auto& component : gameObject().Components())
        if (auto* description = dynamic_cast<const IUnitDescription*>(component.get())) {
            _descriptionOwner.Reset(component.get());
            _description = description;
            break;
        }
    // Health is filled before OnAwake, so that a derived class finds it full there.
    ResetHP();
    OnAwake();
}

void Damageable::OnEnable() {
    // Registered before the signal, so a handler of OnCreate already finds it in GetAll. The
    // signal comes with each enable, not once per object.
    Register();
    OnCreate.Raise(*this);
    VariableTracker::BindKey(EnemyKillsAnalyticsKey);
}

void Damageable::OnDisable() {
    // Removed first, so handlers of OnDestroyed no longer find it in the lists.
    Unregister();
    OnDestroyed.Raise(*this);
}

void Damageable::Register() {
    if (_registeredTeam) return;
    ListOf(_team).push_back(this);
    _registeredTeam = _team;
}

// Also run on destruction, so that no list keeps a damageable whose disable hook never ran.
void Damageable::Unregister() {
    if (!_registeredTeam) return;
    // Looked up under the team it was registered with, and without creating a list: after
    // ResetForTests the list may be gone.
    auto it = Registry().find(*_registeredTeam);
    if (it != Registry().end()) RemoveFirst(*it->second, this);
    _registeredTeam.reset();
}

// Only an enabled damageable sits in the registry: a disabled one that changes team joins the
// new team's list when it is enabled, so no list holds a damageable that nothing would remove.
void Damageable::SetCurrentTeam(Team team) {
    if (team == _team) return;
    bool registered = _registeredTeam.has_value();
    // This also clears _registeredTeam; otherwise Register below would return at once.
    Unregister();
    _team = team;
    if (registered) Register();
}

void Damageable::SetMAXHp(int32_t value) {
    int32_t old = _maxHp;
    _maxHp = value;
    // Handlers get the change, 5 for a maximum going from 10 to 15; _hp is not touched.
    MaxHPChanged.Raise(Saturate(int64_t(value) - old));
}

void Damageable::SetHP(int32_t value) {
    if (value == _hp) return;
    // An immortal one ends at full health whatever value is asked for.
    int32_t target = (value > _maxHp || _isImmortal) ? _maxHp : value;
    if (target < 0) target = 0;
    if (target < _hp) {
        // Raised before _hp changes, with the health really lost: at 8 health a value of -3
        // becomes 0, and the handlers get 8, not 11.
        TakeDamage.Raise(_hp - target);
        _events.OnTakeDamage.Invoke();
    }
    _hp = target;
    // These two signals follow a rise as well as a drop.
    OnHPChange.Raise(target);
    OnTakeDamageGlobal.Raise(*this);
}

void Damageable::DealDamage(int32_t value, Team team, DamageParameters damageParameters) {
    if (_isImmortal || (team != Team::Neitral && team == _team)) return;
    if (_team == Team::Enemy) SoundPlayer::PlaySoundFx("EnemyHit");
    // Effects run ahead of SetHP and Die, so the push of a fatal hit is stored by the time death
    // handlers run.
    for (auto& ref : _damagablesEffects)
        if (DamagablesEffect* effect = ref.Get()) effect->TakeDamage(value, team, damageParameters);
    SetHP(Saturate(int64_t(_hp) - value));
    // A hit dealt by a death handler finds the damageable dying and does not kill it again.
    if (_hp == 0 && _isAlive && !_dying) Die();
}

void Damageable::Die() {
    _dying = true;
    if (_team == Team::Enemy) {
        SoundPlayer::PlaySoundFx("EnemyDie");
        VariableTracker::AddValue(EnemyKillsAnalyticsKey, 1);
    }
    OnDeath.Raise();
    _events.OnDead.Invoke();
    OnDeathDamagable.Raise(*this);
    // Cleared after the handlers, which therefore run with _isAlive still true. Later hits find it
    // false and do not call Die again.
    _isAlive = false;
    _dying = false;
}

// The authored OnHeal event fires with the notification: a designer who wires it expects it.
void Damageable::Heal(int32_t value, Team team) {
    if (team != _team) return;
    // Handlers get the amount asked for, before the cap: at 8 of 10 health, a heal of 5 raises 5
    // and ends at 10.
    OnHeal.Raise(value);
    _events.OnHeal.Invoke();
    SetHP(Saturate(int64_t(_hp) + value));
}

// Writes the fields directly, so no health signal is raised.
void Damageable::ResetHP() {
    _isAlive = true;
    _hp = _maxHp;
}

bool Damageable::TryKill() {
    // Neitral passes the team check, and the current health is just enough damage to reach 0.
    DealDamage(_hp, Team::Neitral, {});
    return !_isImmortal;
}

void Damageable::ForceKill() {
    bool wasImmortal = IsImmortal();
    // DealDamage ignores immortals, so the flag is lifted for the blow and put back afterwards.
    SetIsImmortal(false);
    TryKill();
    SetIsImmortal(wasImmortal);
}

engine::Rigidbody* Damageable::Body() const { return _rigidBody.Get(); }

engine::Vec3 Damageable::CenterOfBody() const {
    if (engine::Rigidbody* body = _rigidBody.Get()) return body->WorldCenterOfMass();
    return transform().Position();
}

std::shared_ptr<const Damageable::List> Damageable::GetAll(Team team) {
    auto it = Registry().find(team);
    // Null means nothing has joined the team yet; a list that has emptied is still returned. The
    // caller shares the live list, so enabling or disabling a damageable inside a loop over it
    // changes the list under that loop.
    return it == Registry().end() ? nullptr : it->second;
}

std::shared_ptr<const Damageable::List> Damageable::GetAllEnemysOfTeam(Team team) {
    switch (team) {
    case Team::Player: return GetAll(Team::Enemy);
    case Team::Enemy: return GetAll(Team::Player);
    case Team::Neitral: {
        // A new list, unlike the shared ones above: it is never null and does not follow later
        // changes.
        auto both = std::make_shared<List>();
        for (Team side : {Team::Player, Team::Enemy})
            if (auto list = GetAll(side)) both->insert(both->end(), list->begin(), list->end());
        return both;
    }
    }
    throw std::out_of_range("team");
}

void Damageable::ResetForTests() {
    Registry().clear();
    OnCreate.Clear();
    OnDestroyed.Clear();
    OnTakeDamageGlobal.Clear();
}
MA_STATIC_RESET(Damageable::ResetForTests)

} // namespace game
