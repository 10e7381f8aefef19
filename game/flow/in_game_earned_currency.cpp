/*
 * Keeps a running sum of one currency's changes while enabled. The currency's signal feeds the
 * count, EndGame or an outside ResetEarned call clears it, and GenerateReward wraps it as a
 * reward.
 */
#include "game/flow/in_game_earned_currency.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/meta/currency.h"
#include "game/meta/reward.h"

namespace game {

MA_REGISTER(InGameEarnedCurrency, engine::Behaviour)

void InGameEarnedCurrency::Reflect(engine::reflect::TypeBuilder<InGameEarnedCurrency>& t) {
    t.Field("ObservedCurrency", &InGameEarnedCurrency::ObservedCurrency)
        .Method("ResetEarned", &InGameEarnedCurrency::ResetEarned);
}

void InGameEarnedCurrency::OnEnable() {
    // Remembers the object actually subscribed to, so that OnDisable unsubscribes from that one
    // even if ObservedCurrency is reassigned in between.
    _subscribed = ObservedCurrency;
    if (auto* currency = _subscribed.Get())
        currency->CountChanged.Subscribe(Currency::CurrencyDifferentChange::Handler::Bind(
            this, &InGameEarnedCurrency::ObservedCurrencyOnCountChanged));
    EventManager::Add(GameStatesEM::EndGame,
                      EventManager::Callback::Bind(this, &InGameEarnedCurrency::ResetEarned))
        .AddTo(_eventDisposal);
}

void InGameEarnedCurrency::OnDisable() {
    if (auto* currency = _subscribed.Get())
        currency->CountChanged.Unsubscribe(Currency::CurrencyDifferentChange::Handler::Bind(
            this, &InGameEarnedCurrency::ObservedCurrencyOnCountChanged));
    // The count itself is kept, so disabling and enabling again carries on from the old sum.
    _subscribed = nullptr;
    _eventDisposal.Dispose();
}

void InGameEarnedCurrency::ObservedCurrencyOnCountChanged(int32_t difference) {
    // Spending counts too: +50 then -20 leaves 30. The sum is made in 64 bits because overflow of
    // a signed 32-bit addition is undefined.
    _count = static_cast<int32_t>(int64_t(_count) + difference);
}

CurrencyReward InGameEarnedCurrency::GenerateReward() const {
    return CurrencyReward(ObservedCurrency.Get(), _count);
}

} // namespace game
