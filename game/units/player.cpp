/*
 * Sets up the hero, makes it findable by others and turns its death into a lost level. Awake
 * publishes the hero and its transform, Init then prepares health, bar, weapons and state machine,
 * and OnDestroy withdraws both registrations. A death runs from the damageable's signal through
 * the optional animation to OnDeathSequenceEnded, which reports the loss.
 */
#include "game/units/player.h"

#include "game/damage/damageable.h"
#include "game/units/agent_config.h"
#include "game/units/health_bar.h"
#include "game/units/level.h"
#include "game/units/path_finder.h"
#include "game/units/unit_death_animation.h"
#include "game/units/unit_state_machine.h"
#include "game/weapons/weapons_manager.h"

#include "engine/core/static_reset.h"

namespace game {

MA_REGISTER(Player, engine::Behaviour)

namespace {
engine::Ref<Player> currentHero;
void ForgetHero() { currentHero.Reset(); }
} // namespace

MA_STATIC_RESET(ForgetHero)

void Player::Reflect(engine::reflect::TypeBuilder<Player>& t) {
    t.Field("_damageable", &Player::_damageable)
        .Field("_healthBar", &Player::_healthBar)
        .Field("_agentConfig", &Player::_agentConfig)
        .Field("_unitStateMachine", &Player::_unitStateMachine)
        .Field("_weaponsManager", &Player::_weaponsManager)
        .Field("_unitDeathAnimation", &Player::_unitDeathAnimation);
}

Player* Player::Instance() { return currentHero.Get(); }

void Player::Awake() {
    currentHero.Reset(this);
    // Chasing enemies head for the hero.
    PathToTarget::SetPlayerInstance(&transform());
}

void Player::OnDestroy() {
    Unsubscribe();
    // Another hero may have registered in Awake before this one is destroyed; clearing then would
    // leave the enemies without their target.
    if (currentHero.Get() != this) return;
    currentHero.Reset();
    PathToTarget::SetPlayerInstance(nullptr);
}

void Player::Init(Level* levelController) {
    _levelController.Reset(levelController);
    game::Damageable* damageable = _damageable.Get();
    if (damageable) {
        if (const AgentConfig* config = _agentConfig.Get()) damageable->SetMAXHp(config->HP);
        damageable->ResetHP();
        // A repeated Init would otherwise leave two handlers, and one death would start the death
        // sequence twice.
        Unsubscribe();
        damageable->OnDeath.Subscribe(engine::Delegate<void()>::Bind(this, &Player::OnDeath));
        _subscribed = true;
    }
    if (HealthBar* bar = _healthBar.Get()) bar->Init();
    if (game::WeaponsManager* weapons = _weaponsManager.Get())
        weapons->Init(damageable ? damageable->CurrentTeam() : Damageable::Team::Player);
    // The machine starts last, when the health and weapons it works with are ready.
    if (PlayerStateMachine* machine = _unitStateMachine.Get()) machine->Init(this);
}

void Player::DescribeUnit(std::string& out) const {
    DescribeAgent(_unitStateMachine.Get(), _weaponsManager.Get(), out);
}

// Both hands' boosts are added to the configured pause: 1.5 with boosts of 0.2 and 0.3 gives 2.0.
// A positive boost therefore slows the attacks and a negative one speeds them up. Without a config
// the sum starts from 0.
float Player::GetAttackSpeed() const {
    const AgentConfig* config = _agentConfig.Get();
    const game::WeaponsManager* weapons = _weaponsManager.Get();
    float pause = config ? config->AttackSpeed : 0.f;
    if (weapons)
        pause += weapons->GetAttackBoost(WeaponPlacement::LeftHand) +
                 weapons->GetAttackBoost(WeaponPlacement::RightHand);
    return pause;
}

// Unlike an enemy, the hero reports its death only after the animation; without one, the end
// follows immediately.
void Player::OnDeath() {
    UnitDeathAnimation* death = _unitDeathAnimation.Get();
    if (!death) {
        OnDeathSequenceEnded();
        return;
    }
    death->PlayDeathAnimation([this] { OnDeathSequenceEnded(); });
}

void Player::OnDeathSequenceEnded() {
    // Idle is set before the loss is reported, so listeners to the failure find the hero out of
    // the fight.
    if (PlayerStateMachine* machine = _unitStateMachine.Get())
        machine->ChangeState(UnitState::States::Idle);
    if (Level* level = _levelController.Get()) level->InvokeLoseState();
}

void Player::Unsubscribe() {
    // Makes repeated calls do nothing, which matters because both Init and OnDestroy come through
    // here.
    if (!_subscribed) return;
    _subscribed = false;
    if (game::Damageable* damageable = _damageable.Get())
        damageable->OnDeath.Unsubscribe(engine::Delegate<void()>::Bind(this, &Player::OnDeath));
}

} // namespace game
