/*
 * Lets a component sell its authored product: CanBuy reports through hooks whether the price can
 * be met, and Buy takes the price, gives the reward and then runs the Buy hooks.
 */
#include "game/meta/product.h"

namespace game {

MA_REGISTER(Product, IProduct)
MA_REGISTER(ProductComponent, engine::Behaviour)
MA_REGISTER(ProductComponent::ProductEvents, engine::reflect::NoBase)

void Product::Reflect(engine::reflect::TypeBuilder<Product>& t) {
    t.Field("_reward", &Product::_reward).Field("_price", &Product::_price);
}

void ProductComponent::ProductEvents::Reflect(engine::reflect::TypeBuilder<ProductEvents>& t) {
    t.Field("Buy", &ProductEvents::Buy)
        .Field("CannotBuy", &ProductEvents::CannotBuy)
        .Field("CanBuy", &ProductEvents::CanBuy);
}

void ProductComponent::Reflect(engine::reflect::TypeBuilder<ProductComponent>& t) {
    t.Field("Product", &ProductComponent::Product)
        .Field("Events", &ProductComponent::Events)
        .Method("CanBuy", &ProductComponent::CanBuy)
        .Method("Buy", &ProductComponent::Buy);
}

bool ProductComponent::CanBuy() {
    bool canBuy = Product.CanBuy();
    (canBuy ? Events.CanBuy : Events.CannotBuy).Invoke();
    return canBuy;
}

// Asks the price directly instead of calling CanBuy, so a purchase runs neither the CanBuy nor the
// CannotBuy hooks. The check must come first, because IPrice::Buy does not repeat it.
void ProductComponent::Buy() {
    IPrice* price = Product.Price();
    if (price && !price->IsCanBuy()) return;
    if (price) price->Buy();
    if (IReward* reward = Product.Reward()) reward->TakeReward();
    Events.Buy.Invoke();
}

} // namespace game
