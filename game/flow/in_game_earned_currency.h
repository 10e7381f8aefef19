// Adds up the changes of one currency, so that the win popup can show what was earned.
#pragma once
#include "game/events/dispose_container.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace game {

class Currency;
class CurrencyReward;

class InGameEarnedCurrency : public engine::Behaviour {
    MA_TYPE(InGameEarnedCurrency)

    void OnEnable() override;
    void OnDisable() override;

    void ObservedCurrencyOnCountChanged(int32_t difference);
    void ResetEarned() { _count = 0; }
    int32_t Count() const { return _count; }
    // A reward of the observed currency with the count so far; pays nothing, resets nothing.
    CurrencyReward GenerateReward() const;

    engine::Ref<Currency> ObservedCurrency;

private:
    int32_t _count = 0;
    engine::Ref<Currency> _subscribed;
    EventDisposal _eventDisposal;
};

} // namespace game
