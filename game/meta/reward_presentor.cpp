/*
 * Draws the count and icon of a currency reward, after finding out by a cast whether the reward is
 * one.
 */
#include "game/meta/reward_presentor.h"

#include "game/meta/currency.h"
#include "game/meta/price_views.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

MA_REGISTER(RewardPresentor, engine::Behaviour)

void RewardPresentor::Reflect(engine::reflect::TypeBuilder<RewardPresentor>& t) {
    t.Field("_countText", &RewardPresentor::_countText)
        .Field("_currencyIcon", &RewardPresentor::_currencyIcon)
        .Field("_countTextFormat", &RewardPresentor::_countTextFormat);
}

void RewardPresentor::UpdateView(const IReward* reward) {
    // The cast gives null for a null reward too, so both cases leave by the same return. A chest
    // is not searched for currencies inside it.
    auto* currencyReward = dynamic_cast<const CurrencyReward*>(reward);
    if (!currencyReward) return;
    if (auto* text = _countText.Get())
        text->SetText(FormatCount(_countTextFormat, currencyReward->Count, "RewardPresentor"));
    // Without a currency the count is still updated and the old icon stays.
    if (auto* icon = _currencyIcon.Get())
        if (auto* currency = currencyReward->GetCurrency())
            icon->SetSprite(currency->ShopIcon.Get());
}

} // namespace game
