// AnalyticsConfig: whether tracked variables are kept at all, and whether every change is saved
// at once.
#pragma once
#include "game/base/object_config.h"

namespace game {

class AnalyticsConfig final : public ObjectConfig<AnalyticsConfig> {
    MA_TYPE(AnalyticsConfig)

    bool EnableVariableTracking = true;
    bool IsAutoSave() const { return EnableVariableTracking && _isAutoSave; }

private:
    bool _isAutoSave = true;
};

} // namespace game
