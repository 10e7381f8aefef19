/*
 * Checks whether a price can be paid, takes the payment and puts the price into words. The Buy
 * methods here do not check anything themselves, so callers ask IsCanBuy first. A MultiplePrice
 * passes both calls on to its parts, and DescribePrice follows the same nesting by calling itself.
 */
#include "game/meta/price.h"

#include "game/meta/currency.h"
#include "game/meta/player_stats.h"

namespace game {

MA_REGISTER(Free, IPrice)
MA_REGISTER(CurrencyPrice, IPrice)
MA_REGISTER(GameProgressionPrice, IPrice)
MA_REGISTER(MultiplePrice, IPrice)

void Free::Reflect(engine::reflect::TypeBuilder<Free>&) {}

void CurrencyPrice::Reflect(engine::reflect::TypeBuilder<CurrencyPrice>& t) {
    t.Field("Currency", &CurrencyPrice::_currency).Field("Count", &CurrencyPrice::Count);
}

void GameProgressionPrice::Reflect(engine::reflect::TypeBuilder<GameProgressionPrice>& t) {
    t.Field("_requiresVictories", &GameProgressionPrice::_requiresVictories);
}

void MultiplePrice::Reflect(engine::reflect::TypeBuilder<MultiplePrice>& t) {
    t.Field("_prices", &MultiplePrice::_prices);
}

// A price without its currency cannot be paid.
bool CurrencyPrice::IsCanBuy() const {
    auto* currency = _currency.Get();
    return currency && currency->Count() >= Count;
}

void CurrencyPrice::Buy() {
    // The subtraction is done in 64 bits and then narrowed to the balance's type. Without a
    // currency nothing happens.
    if (auto* currency = _currency.Get())
        currency->SetCount(static_cast<int32_t>(int64_t(currency->Count()) - Count));
}

bool GameProgressionPrice::IsCanBuy() const {
    // For whole counts this means at least the required wins: with 3 required, 3 > 2 passes and 2
    // > 2 does not.
    return PlayerStats::WinsCount() > _requiresVictories - 1;
}

bool MultiplePrice::IsCanBuy() const {
    // Empty slots are skipped, so a list without any price counts as payable.
    for (auto& price : _prices)
        if (price && !price->IsCanBuy()) return false;
    return true;
}

void MultiplePrice::Buy() {
    for (auto& price : _prices)
        if (price) price->Buy();
}

std::string DescribePrice(const IPrice* price) {
    if (!price || dynamic_cast<const Free*>(price)) return "free";
    if (auto* currency = dynamic_cast<const CurrencyPrice*>(price)) {
        auto* of = currency->GetCurrency();
        return std::to_string(currency->Count) + " " + (of ? of->Name() : "(no currency)");
    }
    if (auto* wins = dynamic_cast<const GameProgressionPrice*>(price))
        return std::to_string(wins->RequiresVictories()) + " wins";
    if (auto* multiple = dynamic_cast<const MultiplePrice*>(price)) {
        std::string text;
        // Parts are joined in list order, for example "100 Gold + 3 wins". An empty slot adds
        // "free", unlike in Buy, where it is skipped.
        for (auto& part : multiple->Prices())
            text += (text.empty() ? "" : " + ") + DescribePrice(part.get());
        return text.empty() ? "free" : text;
    }
    return "(unknown price)";
}

} // namespace game
