/*
 * Runs the once-per-period reward on three saved things: a timer, an availability flag and a count
 * of collected days. CanShow is the call that looks at the timer: it sets the flag again when the
 * period is over, while CanEarn and EarnReward go by the flag alone. Callers therefore ask CanShow
 * first and then call EarnReward, which clears the flag and buys the next step of the configured
 * shop item. The timer object and the flag are cached in statics.
 */
#include "game/meta/daily_reward.h"

#include "game/meta/price_views.h"
#include "game/meta/reward_presentor.h"
#include "game/meta/shop_item.h"
#include "game/saving/save_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/ui/text.h"

namespace game {

MA_REGISTER(StickyFactorConfig, ObjectConfigBase)
MA_REGISTER(DailyRewardView, engine::Behaviour)

void StickyFactorConfig::Reflect(engine::reflect::TypeBuilder<StickyFactorConfig>& t) {
    t.Field("DelayBetweenNextRewardInSeconds", &StickyFactorConfig::DelayBetweenNextRewardInSeconds)
        .Field("Rewards", &StickyFactorConfig::Rewards);
}

void DailyRewardView::Reflect(engine::reflect::TypeBuilder<DailyRewardView>& t) {
    t.Field("_dayText", &DailyRewardView::_dayText)
        .Field("_dayTextFormat", &DailyRewardView::_dayTextFormat)
        .Field("_header", &DailyRewardView::_header)
        .Field("_earnedToggle", &DailyRewardView::_earnedToggle)
        .Field("_todayToggle", &DailyRewardView::_todayToggle)
        .Field("_rewardPresentor", &DailyRewardView::_rewardPresentor);
}

namespace {

// Null has two causes: without a config it is returned silently, and with a config that names no
// item an error is logged on each call.
ShopItem* RewardItem() {
    StickyFactorConfig* config = StickyFactorConfig::InstanceOrNull();
    ShopItem* item = config ? config->Rewards.Get() : nullptr;
    if (config && !item) engine::Log::Error("StickyFactorConfig: no Rewards shop item");
    return item;
}

} // namespace

// Built on first use, so the delay is read from the config once and kept until ResetForTests.
// Without a config nothing is cached, and the next call tries again.
RealTimeTimer* DailyReward::Timer() {
    if (!_realTimeTimer) {
        StickyFactorConfig* config = StickyFactorConfig::InstanceOrNull();
        if (!config) return nullptr;
        _realTimeTimer.emplace(PREFS_TIMER_KEY, config->DelayBetweenNextRewardInSeconds);
    }
    return &*_realTimeTimer;
}

bool DailyReward::CanEarn() {
    // The save is read once, then the cached flag answers. The default of 1 lets a new player
    // collect at once.
    if (!_canEarn) _canEarn = SaveSystem::Load<int32_t>(PREFS_CAN_EARN_KEY, 1) == 1;
    return *_canEarn;
}

void DailyReward::SetCanEarn(bool value) {
    _canEarn = value;
    SaveSystem::Save<int32_t>(PREFS_CAN_EARN_KEY, value ? 1 : 0);
}

void DailyReward::RequestToResetBlocker() {
    RealTimeTimer* timer = Timer();
    if (!timer || !timer->IsTimeOut()) return;
    SetCanEarn(true);
    // Restarting from now means missed periods do not add up: after three days away, one reward is
    // available, not three.
    timer->ResetTimerToNow();
    ShopItem* item = RewardItem();
    int32_t upgrades = item ? int32_t(item->UpgradeProducts.size()) : 0;
    // With 7 upgrade steps a saved count of 7 goes back to 0, while 6 is kept. Without an item the
    // limit is 0, so the count is cleared.
    if (EarnedCount() >= upgrades) SaveSystem::Save<int32_t>(PREFS_LAST_EARN_COUNT_KEY, 0);
}

bool DailyReward::CanShow() {
    RequestToResetBlocker();
    return CanEarn();
}

int32_t DailyReward::EarnedCount() {
    return SaveSystem::Load<int32_t>(PREFS_LAST_EARN_COUNT_KEY, 0);
}

bool DailyReward::EarnReward() {
    if (!CanEarn()) return false;
    ShopItem* item = RewardItem();
    if (!item) return false;
    // The day counts as taken before the purchase, so that a purchase that fails (a price
    // that cannot be paid) cannot be retried into a second reward the same day.
    SetCanEarn(false);
    // Read before the purchase, while the index still names the step being bought: at index 2 the
    // third day is collected and 3 is saved.
    SaveSystem::Save<int32_t>(PREFS_LAST_EARN_COUNT_KEY, item->CurrentUpgradeIndex() + 1);
    // A failed purchase is only logged; the result stays true because the day has been used up.
    if (!item->TryBuy())
        engine::Log::Error("daily reward: the purchase of \"{}\" failed", item->Name());
    return true;
}

TimeSpan DailyReward::RemainingTime() {
    RealTimeTimer* timer = Timer();
    return timer ? timer->RemainingTime() : TimeSpan(0);
}

int32_t DailyReward::NextDay() {
    ShopItem* item = RewardItem();
    return item ? item->CurrentUpgradeIndex() + 1 : 1;
}

int32_t DailyReward::DayCount() {
    ShopItem* item = RewardItem();
    return item ? int32_t(item->Products.size()) : 0;
}

// Drops the cached objects only. Saved values stay, and the next call loads them again.
void DailyReward::ResetForTests() {
    _realTimeTimer.reset();
    _canEarn.reset();
}
MA_STATIC_RESET(DailyReward::ResetForTests)

void DailyRewardView::UpdateView(const IReward* reward, int32_t dayIndex, bool isEarned) {
    // dayIndex counts from 0 and the label from 1, so index 0 is shown as day 1. A reference that
    // is not set is skipped.
    if (auto* text = _dayText.Get())
        text->SetText(FormatCount(_dayTextFormat, dayIndex + 1, "DailyRewardView"));
    if (auto* toggle = _earnedToggle.Get()) toggle->SetActive(isEarned);
    if (auto* presentor = _rewardPresentor.Get()) presentor->UpdateView(reward);
    _isEarned = isEarned;
}

void DailyRewardView::SetToday(bool today) {
    if (auto* toggle = _todayToggle.Get()) toggle->SetActive(today);
}

} // namespace game
