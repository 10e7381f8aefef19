// The quests popup: the daily and the weekly section. Opening it is when a section whose period
// ran out hands out its new quests.
#pragma once
#include "game/meta/quest_manager.h"
#include "game/meta/quest_views.h"
#include "game/ui/popup.h"

namespace game {

class QuestsPopup final : public Popup {
    MA_TYPE(QuestsPopup)
    static constexpr const char* PREFS_KEY_DAILY = QuestsPopupKeys::PREFS_KEY_DAILY;
    static constexpr const char* PREFS_KEY_WEEKLY = QuestsPopupKeys::PREFS_KEY_WEEKLY;

protected:
    void OnAwake() override;
    void OnStart() override {}

private:
    engine::Ref<QuestsSection> _dailySecton;
    engine::Ref<QuestsSection> _weeklySecton;
};

} // namespace game
