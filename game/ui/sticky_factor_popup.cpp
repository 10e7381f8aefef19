/*
 * Draws the reward days and lets one button collect or close. The state lives in DailyReward: the
 * views and the button are redrawn from it on start and after a collection, while the countdown is
 * read anew on each Update. The day list comes from the products of the configured reward item.
 */
#include "game/ui/sticky_factor_popup.h"

#include "game/meta/shop_item.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

#include <chrono>

namespace game {

MA_REGISTER(StickyFactorPopup, game::Popup)

void StickyFactorPopup::Reflect(engine::reflect::TypeBuilder<StickyFactorPopup>& t) {
    t.Field("_dailyRewardViews", &StickyFactorPopup::_dailyRewardViews)
        .Field("_collectText", &StickyFactorPopup::_collectText)
        .Field("_collectTextBg", &StickyFactorPopup::_collectTextBg)
        .Field("_canCollectColor", &StickyFactorPopup::_canCollectColor)
        .Field("_collectedColor", &StickyFactorPopup::_collectedColor)
        .Field("_canCollectText", &StickyFactorPopup::_canCollectText)
        .Field("_collectedText", &StickyFactorPopup::_collectedText)
        .Field("_timerText", &StickyFactorPopup::_timerText)
        .Field("_timerTextFormat", &StickyFactorPopup::_timerTextFormat)
        .Method("CollectButton", &StickyFactorPopup::CollectButton);
}

void StickyFactorPopup::OnStart() {
    RequestToResetBlocker();
    UpdateViews();
}

void StickyFactorPopup::OnEnable() { RequestToResetBlocker(); }

void StickyFactorPopup::CollectButton() {
    // Availability is asked again at the press, not taken from the label drawn earlier.
    if (CanEarn())
        EarnReward();
    else
        Close();
}

void StickyFactorPopup::EarnReward() {
    // Earning must come first, since UpdateViews reads the new count and availability.
    DailyReward::EarnReward();
    UpdateViews();
}

void StickyFactorPopup::UpdateViews() {
    int32_t collected = DailyReward::EarnedCount();
    StickyFactorConfig* config = StickyFactorConfig::InstanceOrNull();
    ShopItem* item = config ? config->Rewards.Get() : nullptr;
    // Without a config or reward item there are zero days: the day views are left untouched and
    // only the button is updated.
    size_t days = item ? item->Products.size() : 0;
    bool canEarn = CanEarn();
    // Stops at the shorter of the two lists, so surplus products or views are ignored.
    for (size_t day = 0; day < days && day < _dailyRewardViews.size(); ++day)
        if (DailyRewardView* view = _dailyRewardViews[day].Get()) {
            // Days count from 0: with 2 collected, days 0 and 1 are marked and day 2 is today's,
            // but only while it can be earned.
            view->UpdateView(item->Products[day].Reward(), int32_t(day), int32_t(day) < collected);
            view->SetToday(canEarn && int32_t(day) == collected);
        }
    UpdateButton();
}

void StickyFactorPopup::UpdateButton() {
    bool canEarn = CanEarn();
    if (auto* text = _collectText.Get()) text->SetText(canEarn ? _canCollectText : _collectedText);
    if (auto* background = _collectTextBg.Get())
        background->SetColor(canEarn ? _canCollectColor : _collectedColor);
}

// "23:59:59" to the next reward; hidden while one can be collected.
void StickyFactorPopup::Update() {
    auto* text = _timerText.Get();
    if (!text) return;
    bool waiting = !CanEarn();
    text->gameObject().SetActive(waiting);
    if (!waiting) return;
    using namespace std::chrono;
    // A remaining time already past would be negative and is held at 0.
    int64_t seconds = std::max<int64_t>(
        duration_cast<std::chrono::seconds>(DailyReward::RemainingTime()).count(), 0);
    // 3725 seconds give 01:02:05. Hours are not wrapped at 24, so 90000 seconds give 25:00:00.
    std::string clock =
        fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    // A malformed format field throws at run time; the plain clock is shown instead.
    try {
        text->SetText(fmt::format(fmt::runtime(_timerTextFormat), clock));
    } catch (const fmt::format_error&) {
        text->SetText(clock);
    }
}

} // namespace game
