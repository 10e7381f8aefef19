/*
 * Turns a word typed in the console into a pointer to a config, a currency or a damageable.
 * RegisterConsoleParsers ties each function to its pointer type, so a command gets the conversion
 * by declaring a parameter of that type. On success a parser sets `out` and returns true;
 * otherwise it leaves `out` alone, fills `error` and returns false.
 */
#include "game/console/console_parsers.h"

#include "game/base/object_config.h"
#include "game/damage/damageable.h"
#include "game/meta/currency.h"

#include "engine/console/console.h"
#include "engine/core/game_object.h"
#include "engine/core/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace game {

namespace {

// The whole word must be a number that fits int32_t; "3a" or an overflowing number is then looked
// up as a name.
bool ParseIndex(std::string_view word, int32_t& index) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), index);
    return ec == std::errc() && end == word.data() + word.size();
}

} // namespace

// A failed config lookup throws, and is turned into an ordinary parse error here. A numeric word
// is an index only, so a config whose name is a plain number has to be reached by its index.
bool ParseConfig(std::string_view word, ObjectConfigBase*& out, std::string& error) {
    std::vector<ObjectConfigBase*> configs;
    try {
        configs = ObjectConfigBase::GetAllConfigs();
    } catch (const ConfigLookupError& e) {
        error = e.what();
        return false;
    }
    int32_t index = 0;
    if (ParseIndex(word, index)) {
        if (index >= 0 && size_t(index) < configs.size()) {
            out = configs[size_t(index)];
            return true;
        }
        error = fmt::format("no configuration asset at {} (there are {}; cfg.printall lists them)",
                            index, configs.size());
        return false;
    }
    // Both sides are lowered, so case does not matter; of several matching names, the first in the
    // list wins.
    const std::string wanted = engine::ToLower(word);
    for (ObjectConfigBase* config : configs) {
        if (engine::ToLower(config->Name()) == wanted) {
            out = config;
            return true;
        }
    }
    error = fmt::format("no configuration asset named '{}' (cfg.printall lists them)", word);
    return false;
}

bool ParseCurrency(std::string_view word, Currency*& out, std::string& error) {
    CurrencyConfig* config = CurrencyConfig::InstanceOrNull();
    if (!config) {
        error = "no CurrencyConfig";
        return false;
    }
    const auto& currencies = config->UsedInGame;
    int32_t index = 0;
    if (ParseIndex(word, index)) {
        // The list can hold empty references. An index that lands on one is refused like an index
        // out of range, so a successful parse yields a currency.
        if (index >= 0 && size_t(index) < currencies.size() && currencies[size_t(index)]) {
            out = currencies[size_t(index)].Get();
            return true;
        }
        error = fmt::format("no currency at {} of CurrencyConfig.UsedInGame (it has {})", index,
                            currencies.size());
        return false;
    }
    for (const auto& currency : currencies) {
        // Unlike config names, currency names must match in case as well.
        if (currency && currency->Name() == word) {
            out = currency.Get();
            return true;
        }
    }
    error = fmt::format("no currency named '{}' in CurrencyConfig.UsedInGame "
                        "(meta.currency.printall lists them)",
                        word);
    return false;
}

// Searches the teams in the order given and takes the first match. If a Player and an Enemy object
// share a name, the name gives the Player one; a full path can tell them apart.
bool ParseDamageable(std::string_view word, Damageable*& out, std::string& error) {
    for (Damageable::Team team :
         {Damageable::Team::Player, Damageable::Team::Enemy, Damageable::Team::Neitral}) {
        const auto list = Damageable::GetAll(team);
        // A team may have no list at all, which is skipped like an empty one.
        if (!list) continue;
        for (Damageable* damageable : *list) {
            const engine::GameObject& object = damageable->gameObject();
            if (object.Name() == word || object.transform().Path() == word) {
                out = damageable;
                return true;
            }
        }
    }
    error = fmt::format("no damageable named '{}'", word);
    return false;
}

void RegisterConsoleParsers() {
    engine::Console::AddParser<ObjectConfigBase*>(&ParseConfig);
    engine::Console::AddParser<Currency*>(&ParseCurrency);
    engine::Console::AddParser<Damageable*>(&ParseDamageable);
}

} // namespace game
