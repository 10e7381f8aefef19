/*
 * Hands each quest section its key and its list of quests as the popup awakes.
 */
#include "game/ui/quests_popup.h"

namespace game {

MA_REGISTER(QuestsPopup, game::Popup)

void QuestsPopup::Reflect(engine::reflect::TypeBuilder<QuestsPopup>& t) {
    t.Field("_dailySecton", &QuestsPopup::_dailySecton)
        .Field("_weeklySecton", &QuestsPopup::_weeklySecton);
}

void QuestsPopup::OnAwake() {
    QuestsConfig* config = QuestsConfig::InstanceOrNull();
    // Without a config neither section is initialised; a missing section is skipped on its own.
    if (!config) return;
    if (auto* daily = _dailySecton.Get()) daily->Init(PREFS_KEY_DAILY, config->DailyQuests);
    if (auto* weekly = _weeklySecton.Get()) weekly->Init(PREFS_KEY_WEEKLY, config->WeeklyQuests);
}

} // namespace game
