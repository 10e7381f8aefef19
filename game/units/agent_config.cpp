/*
 * Registers the unit figures as an engine asset and exposes its fields by name through reflection.
 */
#include "game/units/agent_config.h"

namespace game {

MA_REGISTER(AgentConfig, engine::Asset)

void AgentConfig::Reflect(engine::reflect::TypeBuilder<AgentConfig>& t) {
    t.Field("HP", &AgentConfig::HP)
        .Field("AttackSpeed", &AgentConfig::AttackSpeed)
        .Field("MovementSpeed", &AgentConfig::MovementSpeed)
        .Field("AngularSpeed", &AgentConfig::AngularSpeed);
}

} // namespace game
