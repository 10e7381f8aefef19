/*
 * Mirrors the balance of each listed currency into VariableTracker. Start pushes the current
 * balances once; while the component is enabled, a handler on each currency's CountChanged pushes
 * the balance again after a change. The handlers are kept in _events, so that OnDisable can remove
 * the ones OnEnable added.
 */
#include "game/meta/currency_tracker.h"

#include "game/meta/currency.h"
#include "game/meta/variable_tracker.h"

namespace game {

MA_REGISTER(CurrencyTracker::Data, engine::reflect::NoBase)
MA_REGISTER(CurrencyTracker, engine::Behaviour)

void CurrencyTracker::Data::Reflect(engine::reflect::TypeBuilder<Data>& t) {
    t.Field("Currency", &Data::Currency)
        .Field("isUseCustomName", &Data::isUseCustomName)
        .Field("name", &Data::name);
}

void CurrencyTracker::Reflect(engine::reflect::TypeBuilder<CurrencyTracker>& t) {
    t.Field("KeyPrefix", &CurrencyTracker::KeyPrefix)
        .Field("Currencies", &CurrencyTracker::Currencies);
}

std::string CurrencyTracker::KeyOf(const Data& data) const {
    if (data.isUseCustomName) return KeyPrefix + data.name;
    return KeyPrefix + (data.Currency ? data.Currency->Name() : std::string());
}

void CurrencyTracker::Report(const Data& data) const {
    if (auto* currency = data.Currency.Get())
        VariableTracker::UpdateValue(KeyOf(data), currency->Count());
}

void CurrencyTracker::Start() {
    for (auto& data : Currencies) Report(data);
}

void CurrencyTracker::OnEnable() {
    for (auto& data : Currencies) {
        auto* currency = data.Currency.Get();
        if (!currency) continue;
        const Data* listed = &data; // Currencies is authored and does not change at run time
        // The signal's difference is ignored, because Report reads the whole balance again. The
        // handler keeps a pointer into Currencies, so resizing that vector while enabled would
        // leave it dangling.
        Subscription subscription{currency, [this, listed](int32_t) { Report(*listed); }};
        currency->CountChanged.Subscribe(subscription.handler);
        _events.push_back(std::move(subscription));
    }
}

void CurrencyTracker::OnDisable() {
    // Entries whose currency no longer resolves are skipped. Clearing the list afterwards keeps a
    // later OnEnable from working beside stale handlers.
    for (auto& subscription : _events)
        if (auto* currency = subscription.currency.Get())
            currency->CountChanged.Unsubscribe(subscription.handler);
    _events.clear();
}

} // namespace game
