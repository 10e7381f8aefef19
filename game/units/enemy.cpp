/*
 * Sets up one enemy for the fight and ties its health to its behaviour and its end. Init prepares
 * health, bar, weapons and finally the state machine, skipping components that are unset. From
 * then on the damageable's two signals drive OnHit and OnDeath; they are subscribed and dropped as
 * a pair, and _subscribed records whether the pair is held.
 */
#include "game/units/enemy.h"

#include "game/base/game_start_gate.h"

#include "engine/core/world.h"
#include "game/damage/damageable.h"
#include "game/units/agent_config.h"
#include "game/units/health_bar.h"
#include "game/units/unit_death_animation.h"
#include "game/units/unit_state_machine.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapons_manager.h"

namespace game {

MA_REGISTER(Enemy, engine::Behaviour)

void Enemy::Reflect(engine::reflect::TypeBuilder<Enemy>& t) {
    t.Field("_damageable", &Enemy::_damageable)
        .Field("_healthBar", &Enemy::_healthBar)
        .Field("_weaponsManager", &Enemy::_weaponsManager)
        .Field("_agentConfig", &Enemy::_agentConfig)
        .Field("_enemyStateMachine", &Enemy::_enemyStateMachine)
        .Field("_unitDeathAnimation", &Enemy::_unitDeathAnimation)
        .Field("_weaponInLeftHand", &Enemy::_weaponInLeftHand)
        .Field("_weaponInRightHand", &Enemy::_weaponInRightHand);
}

void Enemy::Init() {
    game::Damageable* damageable = _damageable.Get();
    if (damageable) {
        // The configured maximum goes in before ResetHP; without a config the damageable keeps the
        // maximum it already has.
        if (const AgentConfig* config = _agentConfig.Get()) damageable->SetMAXHp(config->HP);
        damageable->ResetHP();
        // Lets Init run again: the earlier handlers go first, otherwise one death would call
        // OnDeath twice.
        Unsubscribe();
        damageable->OnDeath.Subscribe(engine::Delegate<void()>::Bind(this, &Enemy::OnDeath));
        damageable->TakeDamage.Subscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &Enemy::OnHit));
        _subscribed = true;
    }
    // Follows the health reset because the bar reads the current health during its own Init.
    if (HealthBar* bar = _healthBar.Get()) bar->Init();
    if (game::WeaponsManager* weapons = _weaponsManager.Get()) {
        weapons->Init(damageable ? damageable->CurrentTeam() : Damageable::Team::Enemy);
        weapons->SpawnWeapon(WeaponPlacement::LeftHand, _weaponInLeftHand.Get());
        weapons->SpawnWeapon(WeaponPlacement::RightHand, _weaponInRightHand.Get());
    }
    // Comes last, so the machine receives an enemy whose health and weapons are already set up.
    if (EnemyStateMachine* machine = _enemyStateMachine.Get()) machine->Init(this);
}

void Enemy::DescribeUnit(std::string& out) const {
    DescribeAgent(_enemyStateMachine.Get(), _weaponsManager.Get(), out);
}

// The value serves as a pause between rounds of attacks, so a larger number means slower attacks.
float Enemy::GetAttackSpeed() const {
    const AgentConfig* config = _agentConfig.Get();
    return config ? config->AttackSpeed : 0.f;
}

void Enemy::OnDeath() {
    if (EnemyStateMachine* machine = _enemyStateMachine.Get())
        machine->ChangeState(UnitState::States::Idle);
    // The callback captures the game object, not this component, because the whole object is what
    // gets destroyed.
    engine::GameObject* self = &gameObject();
    if (UnitDeathAnimation* death = _unitDeathAnimation.Get())
        death->PlayDeathAnimation([self] { engine::Destroy(self); });
    else
        engine::Destroy(self);
    // Does not wait for the animation's end, so listeners can count the death while the body is
    // still shown.
    Died.Raise(this);
}

// A waiting enemy shot from beyond its waiting sphere (a long wand outranges it) joins the fight
// instead of standing still until it dies; not while the start is held.
void Enemy::OnHit(int32_t) {
    EnemyStateMachine* machine = _enemyStateMachine.Get();
    const Damageable* damageable = _damageable.Get();
    // Hits in any state other than WaitPlayer leave the state alone, as does a hit that finds no
    // life left.
    if (machine && damageable && damageable->IsAlive() && !GameStartGate::IsHeld() &&
        machine->CurrentStateValue() == UnitState::States::WaitPlayer)
        machine->ChangeState(UnitState::States::Move);
}

void Enemy::OnDestroy() { Unsubscribe(); }

void Enemy::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (game::Damageable* damageable = _damageable.Get()) {
        damageable->OnDeath.Unsubscribe(engine::Delegate<void()>::Bind(this, &Enemy::OnDeath));
        damageable->TakeDamage.Unsubscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &Enemy::OnHit));
    }
}

} // namespace game
