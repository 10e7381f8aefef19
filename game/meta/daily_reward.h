// The daily reward: once per real-time period the player may collect the next reward of the
// sequence in StickyFactorConfig.Rewards (a shop item; collecting buys its next upgrade step).
// Availability is a saved flag that a check sets again once the saved wall-clock period has run
// out, so it counts while the game is closed. The popup (game/ui) shows it; the start popup
// asks CanShow() to decide whether to open it.
#pragma once
#include "game/base/object_config.h"
#include "game/meta/real_time_timer.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace game {

class IReward;
class RewardPresentor;
class ShopItem;

class StickyFactorConfig final : public ObjectConfig<StickyFactorConfig> {
    MA_TYPE(StickyFactorConfig)
    uint32_t DelayBetweenNextRewardInSeconds = 86400;
    // Its Products are shown as the days; its upgrade position counts the days collected.
    engine::Ref<ShopItem> Rewards;
};

class DailyReward {
public:
    static constexpr const char* PREFS_TIMER_KEY = "Meta.Daily.Timer";
    static constexpr const char* PREFS_CAN_EARN_KEY = "Meta.Daily.CanTake";
    static constexpr const char* PREFS_LAST_EARN_COUNT_KEY = "Meta.Daily.LEarnCount";

    static bool CanEarn();
    static void SetCanEarn(bool value);
    // Once the period has run out: the reward is available again and the next period starts
    // now; a finished cycle starts again from its first day.
    static void RequestToResetBlocker();
    static bool CanShow();
    // Days collected in the current cycle.
    static int32_t EarnedCount();
    // Collects today's reward: false, with nothing given, when it was already collected.
    static bool EarnReward();
    // Until the next check can make a reward available.
    static TimeSpan RemainingTime();
    // The day the next collection pays (1 for the first).
    static int32_t NextDay();
    // The days of the sequence (the reward item's Products); 0 without configuration.
    static int32_t DayCount();

    static void ResetForTests();

private:
    static RealTimeTimer* Timer();
    static inline std::optional<RealTimeTimer> _realTimeTimer;
    static inline std::optional<bool> _canEarn;
};

// One day of the daily-reward popup.
class DailyRewardView final : public engine::Behaviour {
    MA_TYPE(DailyRewardView)
    void UpdateView(const IReward* reward, int32_t dayIndex, bool isEarned);
    bool IsEarned() const { return _isEarned; }
    // Marks the day whose reward can be collected now.
    void SetToday(bool today);

private:
    engine::Ref<engine::ui::Text> _dayText;
    std::string _dayTextFormat = "day {0}";
    engine::Ref<engine::ui::Text> _header;
    engine::Ref<engine::GameObject> _earnedToggle;
    // Optional: shown on the day that can be collected now.
    engine::Ref<engine::GameObject> _todayToggle;
    // Optional: shows the day's reward.
    engine::Ref<RewardPresentor> _rewardPresentor;
    bool _isEarned = false;
};

} // namespace game
