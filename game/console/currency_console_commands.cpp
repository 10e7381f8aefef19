/*
 * Implements the console commands that change and list currency balances. Single-currency handlers
 * receive an already parsed currency, and the "all" variants loop over UsedInGame and reuse them,
 * so each changed balance is reported in the same way.
 */
#include "game/console/currency_console_commands.h"

#include "game/console/console_group.h"
#include "game/meta/currency.h"

#include "engine/core/log.h"

#include <cstdint>

namespace game {

namespace {

// Register and Unregister must use the same group, because it remembers the names to remove; the
// static is built on first use.
ConsoleGroup& Group() {
    static ConsoleGroup group(CurrencyConsoleCommands::PREFIX);
    return group;
}

const std::vector<engine::Ref<Currency>>& UsedInGame() {
    CurrencyConfig* config = CurrencyConfig::InstanceOrNull();
    // Throwing ends the command here, so the callers need no check of their own for a missing
    // config.
    if (!config) throw engine::CommandError("no CurrencyConfig");
    return config->UsedInGame;
}

// The balance after the currency's own limits, which the write applies.
void Report(const Currency& currency) {
    engine::Log::Info("{}: {}", currency.Name(), currency.Count());
}

// The sum is made in 64 bits and clamped, so it cannot wrap: 2147483000 plus 1000 becomes
// 2147483647.
void Add(Currency* currency, int32_t amount) {
    currency->SetCount(
        int32_t(std::clamp<int64_t>(int64_t(currency->Count()) + amount, INT32_MIN, INT32_MAX)));
    Report(*currency);
}

void Set(Currency* currency, int32_t value) {
    currency->SetCount(value);
    Report(*currency);
}

void AllAdd(int32_t amount) {
    // Empty references in the list are skipped.
    for (const auto& currency : UsedInGame())
        if (currency) Add(currency.Get(), amount);
}

void AllSet(int32_t value) {
    for (const auto& currency : UsedInGame())
        if (currency) Set(currency.Get(), value);
}

void PrintAll() {
    const auto& currencies = UsedInGame();
    // Empty entries are printed too, which keeps the shown indexes equal to those ParseCurrency
    // accepts.
    for (size_t i = 0; i < currencies.size(); ++i)
        engine::Log::Info("{0} : {1}", i, currencies[i] ? currencies[i]->Name() : "(missing)");
}

} // namespace

void CurrencyConsoleCommands::Register() {
    ConsoleGroup& g = Group();
    g.Add("add", "adds AMOUNT to CURRENCY (index or name)", &Add);
    g.Add("set", "sets CURRENCY (index or name) to VALUE", &Set);
    g.Add("all.add", "adds AMOUNT to every currency of the game", &AllAdd);
    g.Add("all.set", "sets every currency of the game to VALUE", &AllSet);
    g.Add("printall", "every currency of the game: index : name", &PrintAll);
}

void CurrencyConsoleCommands::Unregister() { Group().RemoveAll(); }

} // namespace game
