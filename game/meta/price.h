// Prices: what must hold, and what is taken, to buy something. Authored as polymorphic records
// ({"$type": "CurrencyPrice", ...}); callers use only IPrice.
#pragma once
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class Currency;

class IPrice {
public:
    virtual ~IPrice() = default;
    virtual bool IsCanBuy() const = 0;
    // Takes the price without checking again whether it can be paid.
    virtual void Buy() = 0;
};

class Free final : public IPrice {
    MA_TYPE(Free)
    bool IsCanBuy() const override { return true; }
    void Buy() override {}
};

class CurrencyPrice final : public IPrice {
    MA_TYPE(CurrencyPrice)
    bool IsCanBuy() const override;
    void Buy() override;

    game::Currency* GetCurrency() const { return _currency.Get(); }
    int32_t Count = 0;

private:
    engine::Ref<game::Currency> _currency; // "Currency" in content
};

// Needs won levels, takes none.
class GameProgressionPrice final : public IPrice {
    MA_TYPE(GameProgressionPrice)
    bool IsCanBuy() const override;
    void Buy() override {}
    int32_t RequiresVictories() const { return _requiresVictories; }

private:
    int32_t _requiresVictories = 0;
};

// Every element can buy (true when empty); buying takes every element in order.
class MultiplePrice final : public IPrice {
    MA_TYPE(MultiplePrice)
    bool IsCanBuy() const override;
    void Buy() override;
    const std::vector<std::shared_ptr<IPrice>>& Prices() const { return _prices; }

private:
    std::vector<std::shared_ptr<IPrice>> _prices;
};

// "free", "250 Coins", "3 wins", "250 Coins + 3 wins": a price as the console lists it.
std::string DescribePrice(const IPrice* price);

} // namespace game
