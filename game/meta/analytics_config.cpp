/*
 * Registers the analytics settings and exposes both flags to reflection, including the private one
 * behind IsAutoSave().
 */
#include "game/meta/analytics_config.h"

namespace game {

MA_REGISTER(AnalyticsConfig, ObjectConfigBase)

void AnalyticsConfig::Reflect(engine::reflect::TypeBuilder<AnalyticsConfig>& t) {
    t.Field("EnableVariableTracking", &AnalyticsConfig::EnableVariableTracking)
        .Field("_isAutoSave", &AnalyticsConfig::_isAutoSave);
}

} // namespace game
