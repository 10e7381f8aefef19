#include "game/console/console_config.h"

#include "engine/core/application.h"

namespace game {

MA_REGISTER(ConsoleConfig, ObjectConfigBase)

void ConsoleConfig::Reflect(engine::reflect::TypeBuilder<ConsoleConfig>& t) {
    t.Field("_enableDebugConsole", &ConsoleConfig::_enableDebugConsole)
        .Field("_isAutoEnableIfDebugBuild", &ConsoleConfig::_isAutoEnableIfDebugBuild);
}

// The game never runs inside an editor, so a development build is the whole condition.
bool ConsoleConfig::EnableDebugConsole() const {
    return (_isAutoEnableIfDebugBuild && engine::Application::IsDevelopmentBuild()) ||
           _enableDebugConsole;
}

} // namespace game
