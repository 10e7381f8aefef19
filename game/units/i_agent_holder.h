// IAgentHolder: what the state machine and its states need of the unit that owns them (the hero
// or an enemy): its figures, its weapons and the pause after each round of attacks.
#pragma once

namespace game {

class AgentConfig;
class WeaponsManager;

class IAgentHolder {
public:
    virtual ~IAgentHolder() = default;
    virtual AgentConfig* Config() const = 0;
    virtual game::WeaponsManager* WeaponsManager() const = 0;
    virtual float GetAttackSpeed() const = 0;
};

} // namespace game
