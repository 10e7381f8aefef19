// Products pair a reward with a price; buying takes the price, then gives the reward.
// ProductComponent lets buttons buy an authored product and react through hook lists.
#pragma once
#include "game/meta/price.h"
#include "game/meta/reward.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <memory>

namespace game {

class IProduct {
public:
    virtual ~IProduct() = default;
    virtual IReward* Reward() const = 0;
    virtual IPrice* Price() const = 0;
    virtual bool CanBuy() const = 0;
    // False when the price cannot be paid; nothing changes then.
    virtual bool TryBuy() = 0;
};

template <class TReward, class TPrice>
class ProductBase : public IProduct {
public:
    IReward* Reward() const override { return _reward.get(); }
    IPrice* Price() const override { return _price.get(); }
    // A product without a price is free.
    bool CanBuy() const override { return !_price || _price->IsCanBuy(); }
    bool TryBuy() override {
        if (!CanBuy()) return false;
        if (_price) _price->Buy();
        if (_reward) _reward->TakeReward();
        return true;
    }

protected:
    std::shared_ptr<TReward> _reward;
    std::shared_ptr<TPrice> _price;
};

class Product : public ProductBase<IReward, IPrice> {
    MA_TYPE(Product)
    // A new product is free and gives nothing.
    Product() { _price = std::make_shared<Free>(); }
    Product(std::shared_ptr<IReward> reward, std::shared_ptr<IPrice> price) {
        _reward = std::move(reward);
        _price = std::move(price);
    }
};

class ProductComponent : public engine::Behaviour {
    MA_TYPE(ProductComponent)

    struct ProductEvents {
        MA_TYPE(ProductEvents)
        engine::EventList Buy;
        engine::EventList CannotBuy;
        engine::EventList CanBuy;
    };

    // Calls the CanBuy or the CannotBuy hooks and says which.
    bool CanBuy();
    // Pays, gives the reward and calls the Buy hooks; does nothing when it cannot pay.
    void Buy();

    game::Product Product;
    ProductEvents Events;
};

} // namespace game
