/*
 * Keeps currency balances and raises CountChanged with the signed difference on each set. Currency
 * reads and writes through SaveSystem, LimitedCurrency caps the value before passing it to the
 * base, and RuntimeCurrency holds its count in the object instead, without saving it.
 */
#include "game/meta/currency.h"

#include "game/saving/save_system.h"

#include <algorithm>

namespace game {

MA_REGISTER(Currency, engine::Asset)
MA_REGISTER(LimitedCurrency, Currency)
MA_REGISTER(RuntimeCurrency, Currency)
MA_REGISTER(CurrencyConfig, ObjectConfigBase)

void CurrencyConfig::Reflect(engine::reflect::TypeBuilder<CurrencyConfig>& t) {
    t.Field("UsedInGame", &CurrencyConfig::UsedInGame);
}

void Currency::Reflect(engine::reflect::TypeBuilder<Currency>& t) {
    t.Field("StartCount", &Currency::StartCount).Field("ShopIcon", &Currency::ShopIcon);
}

void LimitedCurrency::Reflect(engine::reflect::TypeBuilder<LimitedCurrency>& t) {
    t.Field("MaxCount", &LimitedCurrency::MaxCount);
}

void RuntimeCurrency::Reflect(engine::reflect::TypeBuilder<RuntimeCurrency>&) {}

int32_t Currency::Count() const { return SaveSystem::Load<int32_t>(PrefsKey(), StartCount); }

// The difference of two balances, computed wide so that extreme balances cannot overflow.
static int32_t Difference(int32_t now, int32_t before) {
    return static_cast<int32_t>(int64_t(now) - before);
}

void Currency::SetCount(int32_t value) {
    value = std::max(value, 0);
    // Has to be read before the save, or the difference would be 0. Setting -5 on a balance of 30
    // stores 0 and raises -30.
    int32_t previous = Count();
    SaveSystem::Save<int32_t>(PrefsKey(), value);
    CountChanged.Raise(Difference(value, previous));
}

void LimitedCurrency::SetCount(int32_t value) { Currency::SetCount(std::min(value, MaxCount)); }

int32_t RuntimeCurrency::Count() const {
    // SetCount also comes through here, so the first change is measured against StartCount.
    if (!_count) _count = StartCount;
    return *_count;
}

void RuntimeCurrency::SetCount(int32_t value) {
    int32_t previous = Count();
    _count = value;
    CountChanged.Raise(Difference(value, previous));
}

} // namespace game
