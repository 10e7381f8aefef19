// Currencies: named balances that prices take from and rewards add to. A currency asset's
// name identifies it in the store ("Currency.<name>") and in the console. Variants: a saved
// balance, a saved balance with an upper limit, and a balance kept in memory for one run.
// Every write reports the signed difference through CountChanged.
#pragma once
#include "game/base/object_config.h"

#include "engine/assets/asset.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Currency : public engine::Asset {
    MA_TYPE(Currency)

    // Handlers get the new balance minus the previous one.
    using CurrencyDifferentChange = engine::Signal<int32_t>;

    virtual int32_t Count() const;
    // Stores the balance (after the variant's limits) and raises CountChanged, even for 0.
    virtual void SetCount(int32_t value);
    // Raises CountChanged without touching the balance.
    void InvokeCountChangeEvent(int32_t different) { CountChanged.Raise(different); }
    std::string PrefsKey() const { return "Currency." + Name(); }

    int32_t StartCount = 0;
    engine::Ref<engine::Texture> ShopIcon;
    CurrencyDifferentChange CountChanged;
};

class LimitedCurrency : public Currency {
    MA_TYPE(LimitedCurrency)

    // Reads are not limited: a balance saved above a later-lowered limit reads as saved.
    void SetCount(int32_t value) override;

    int32_t MaxCount = 0;
};

class RuntimeCurrency : public Currency {
    MA_TYPE(RuntimeCurrency)

    int32_t Count() const override;
    // No limits: the balance may go negative. Nothing is saved.
    void SetCount(int32_t value) override;

private:
    mutable std::optional<int32_t> _count;
};

// The currencies the game uses, in a fixed order (the console addresses them by position).
class CurrencyConfig final : public ObjectConfig<CurrencyConfig> {
    MA_TYPE(CurrencyConfig)
    std::vector<engine::Ref<Currency>> UsedInGame;
};

} // namespace game
