// Enemy: one enemy of a level, under the level's enemy manager. It waits for the hero, chases and
// fights it; at its death it falls idle, plays its death sequence (its object is removed at the
// end) and reports the death at once.
#pragma once
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"
#include "game/damage/i_unit_description.h"
#include "game/units/i_agent_holder.h"

namespace game {

class Damageable;
class EnemyStateMachine;
class HealthBar;
class UnitDeathAnimation;
class WeaponConfig;

class Enemy : public engine::Behaviour, public IAgentHolder, public IUnitDescription {
public:
    MA_TYPE(Enemy)

    void Init();
    game::Damageable* Damagable() const { return _damageable.Get(); }
    AgentConfig* Config() const override { return _agentConfig.Get(); }
    game::WeaponsManager* WeaponsManager() const override { return _weaponsManager.Get(); }
    EnemyStateMachine* StateMachine() const { return _enemyStateMachine.Get(); }
    float GetAttackSpeed() const override;
    void DescribeUnit(std::string& out) const override;

    // Raised with this enemy at the moment it dies.
    engine::Signal<Enemy*> Died;

protected:
    void OnDestroy() override;

private:
    void OnDeath();
    void OnHit(int32_t healthLost);
    void Unsubscribe();

    engine::Ref<game::Damageable> _damageable;
    engine::Ref<HealthBar> _healthBar;
    engine::Ref<game::WeaponsManager> _weaponsManager;
    engine::Ref<AgentConfig> _agentConfig;
    engine::Ref<EnemyStateMachine> _enemyStateMachine;
    engine::Ref<UnitDeathAnimation> _unitDeathAnimation;
    engine::Ref<WeaponConfig> _weaponInLeftHand;
    engine::Ref<WeaponConfig> _weaponInRightHand;
    bool _subscribed = false;
};

} // namespace game
