// Console commands on currencies, under "meta.currency." (a currency is its index in
// CurrencyConfig.UsedInGame or its asset name):
//   meta.currency.add CURRENCY N    adds N to the balance
//   meta.currency.set CURRENCY N    sets the balance to N
//   meta.currency.all.add N         adds N to every currency, in list order
//   meta.currency.all.set N         sets every currency to N
//   meta.currency.printall          each currency: "index : name"
#pragma once

namespace game {

struct CurrencyConsoleCommands {
    static constexpr const char* PREFIX = "meta.currency.";
    static void Register();
    static void Unregister();
};

} // namespace game
