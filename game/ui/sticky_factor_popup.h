// The daily-reward popup: the days of the sequence with the collected ones marked, and one
// button that collects today's reward ("collect!") or, once it is taken, closes ("close"). A
// timer text counts down to the next reward. The reward logic is DailyReward (game/meta).
#pragma once
#include "game/meta/daily_reward.h"
#include "game/ui/popup.h"

#include "engine/core/math.h"

#include <string>
#include <vector>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class StickyFactorPopup final : public Popup {
    MA_TYPE(StickyFactorPopup)
    static constexpr const char* PREFS_TIMER_KEY = DailyReward::PREFS_TIMER_KEY;
    static constexpr const char* PREFS_CAN_EARN_KEY = DailyReward::PREFS_CAN_EARN_KEY;
    static constexpr const char* PREFS_LAST_EARN_COUNT_KEY = DailyReward::PREFS_LAST_EARN_COUNT_KEY;

    static bool CanShow() { return DailyReward::CanShow(); }
    static void RequestToResetBlocker() { DailyReward::RequestToResetBlocker(); }
    static bool CanEarn() { return DailyReward::CanEarn(); }

    // The button: collects while a reward is available, closes otherwise.
    void CollectButton();
    void EarnReward();
    void UpdateViews();
    void UpdateButton();

    void OnEnable() override;
    void Update() override;

protected:
    void OnAwake() override {}
    void OnStart() override;

private:
    std::vector<engine::Ref<DailyRewardView>> _dailyRewardViews;
    engine::Ref<engine::ui::Text> _collectText;
    engine::Ref<engine::ui::Image> _collectTextBg;
    engine::Color _canCollectColor{1.f, 0.92156863f, 0.015686275f, 1.f};
    engine::Color _collectedColor{1, 1, 1, 1};
    std::string _canCollectText = "collect!";
    std::string _collectedText = "close";
    // Optional: the time to the next reward, with "{0}" for it.
    engine::Ref<engine::ui::Text> _timerText;
    std::string _timerTextFormat = "next reward in {0}";
};

} // namespace game
