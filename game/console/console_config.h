// ConsoleConfig: whether the developer console is created. On by itself in development builds
// (unless switched off here), and in any build when switched on here.
#pragma once
#include "game/base/object_config.h"

namespace game {

class ConsoleConfig final : public ObjectConfig<ConsoleConfig> {
    MA_TYPE(ConsoleConfig)

    bool EnableDebugConsole() const;

private:
    bool _enableDebugConsole = false;
    bool _isAutoEnableIfDebugBuild = true;
};

} // namespace game
