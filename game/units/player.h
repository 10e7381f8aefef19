// Player: the hero. Set up by the level: full health, health bar, hands on the hero's team, then
// moving along its path at once. Its death plays the death sequence and only then loses the level.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "game/damage/i_unit_description.h"
#include "game/units/i_agent_holder.h"

namespace game {

class Damageable;
class HealthBar;
class Level;
class PlayerStateMachine;
class UnitDeathAnimation;

class Player : public engine::Behaviour, public IAgentHolder, public IUnitDescription {
public:
    MA_TYPE(Player)

    // The hero of the running level, or null.
    static Player* Instance();

    void Init(Level* levelController);
    game::Damageable* Damageable() const { return _damageable.Get(); }
    AgentConfig* Config() const override { return _agentConfig.Get(); }
    game::WeaponsManager* WeaponsManager() const override { return _weaponsManager.Get(); }
    PlayerStateMachine* StateMachine() const { return _unitStateMachine.Get(); }
    float GetAttackSpeed() const override;
    void DescribeUnit(std::string& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDeath();
    void OnDeathSequenceEnded();
    void Unsubscribe();

    engine::Ref<game::Damageable> _damageable;
    engine::Ref<HealthBar> _healthBar;
    engine::Ref<AgentConfig> _agentConfig;
    engine::Ref<PlayerStateMachine> _unitStateMachine;
    engine::Ref<game::WeaponsManager> _weaponsManager;
    engine::Ref<UnitDeathAnimation> _unitDeathAnimation;
    engine::Ref<Level> _levelController;
    bool _subscribed = false;
};

} // namespace game
