/*
 * Checks prices, rewards and the products that join them. Most are read from JSON, where "$type"
 * picks the concrete price or reward, and act on the fixture's coins and on a win count in prefs.
 * Buying first asks the price, then takes it, then gives the reward, and a refused purchase
 * changes nothing. Tests watch the order through currency changes, custom events and component
 * hooks.
 */
#include "meta_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/meta/price.h"
#include "game/meta/product.h"
#include "game/meta/reward.h"

namespace game::test {
namespace {

class ProductTest : public MetaTest {
protected:
    Currency& coins = AddCurrency("Coins", 0);
    // Wins are stored as decimal text, not as an integer, and the progression price reads them
    // from this key.
    void SetWins(int wins) { engine::Prefs::SetString("WinsCount", std::to_string(wins)); }
};

const char* TEN_COINS_AND_TWO_WINS = R"({"_prices": [
    {"$type": "CurrencyPrice", "Currency": "Resources/Currencies/Coins.json", "Count": 10},
    {"$type": "GameProgressionPrice", "_requiresVictories": 2}]})";

TEST_F(ProductTest, CurrencyPriceNeedsTheBalanceAndTakesIt) {
    auto price =
        Read<CurrencyPrice>(R"({"Currency": "Resources/Currencies/Coins.json", "Count": 30})");
    coins.SetCount(20);
    EXPECT_FALSE(price.IsCanBuy());
    coins.SetCount(30);
    EXPECT_TRUE(price.IsCanBuy());
    price.Buy();
    EXPECT_EQ(coins.Count(), 0);
}

TEST_F(ProductTest, MultiplePriceNeedsEveryPartAndTakesOnlyCoins) {
    auto price = Read<MultiplePrice>(TEN_COINS_AND_TWO_WINS);
    coins.SetCount(12);
    // Twelve coins cover the ten asked, so the single win is the only reason for the refusal.
    SetWins(1);
    EXPECT_FALSE(price.IsCanBuy());
    SetWins(2);
    EXPECT_TRUE(price.IsCanBuy());
    price.Buy();
    EXPECT_EQ(coins.Count(), 2);
    // Wins are a condition and not a payment: buying takes 10 of the 12 coins and leaves the count
    // at 2.
    EXPECT_EQ(engine::Prefs::GetString("WinsCount"), "2");
    EXPECT_TRUE(MultiplePrice().IsCanBuy()); // an empty list can always buy
}

TEST_F(ProductTest, ProgressionPriceOfZeroWinsCanAlwaysBuy) {
    EXPECT_TRUE(Read<GameProgressionPrice>(R"({"_requiresVictories": 0})").IsCanBuy());
    EXPECT_FALSE(Read<GameProgressionPrice>(R"({"_requiresVictories": 1})").IsCanBuy());
}

TEST_F(ProductTest, ChestGivesEveryRewardInOrder) {
    auto& changes = Watch(coins);
    // The reward's key "Сurrency" starts with a Cyrillic letter, unlike the Latin "Currency" of a
    // price, so retyping it would give a different key.
    auto chest = Read<ChestReward>(R"({"Rewards": [
        {"$type": "CurrencyReward", "Сurrency": "Resources/Currencies/Coins.json", "Count": 5},
        {"$type": "CurrencyReward", "Сurrency": "Resources/Currencies/Coins.json", "Count": 7}]})");
    chest.TakeReward();
    EXPECT_EQ(coins.Count(), 12);
    // Each reward is paid by its own write, so two differences are reported rather than a single
    // 12.
    EXPECT_EQ(changes, (std::vector<int32_t>{5, 7}));
}

TEST_F(ProductTest, TryBuyTakesThePriceBeforeGivingTheReward) {
    auto product = Read<Product>(R"({
        "_reward": {"$type": "CustomEventReward", "_eventName": "Bought"},
        "_price": {"$type": "CurrencyPrice", "Currency": "Resources/Currencies/Coins.json", "Count": 10}})");
    std::vector<std::string> order;
    coins.CountChanged.Subscribe([&](int32_t d) { order.push_back("paid " + std::to_string(d)); });
    EventManager::Add("Bought", [&] { order.push_back("rewarded"); });
    EXPECT_FALSE(product.TryBuy());
    EXPECT_TRUE(order.empty());
    coins.SetCount(15);
    // Setting the balance to 15 was itself logged as "paid 15", which has to go before the
    // purchase is recorded.
    order.clear();
    EXPECT_TRUE(product.TryBuy());
    EXPECT_EQ(order, (std::vector<std::string>{"paid -10", "rewarded"}));
    EXPECT_EQ(coins.Count(), 5);
}

TEST_F(ProductTest, NewProductIsFreeAndGivesNothing) {
    // With no price and no reward set, buying succeeds and there is nothing to give.
    Product product;
    EXPECT_TRUE(product.CanBuy());
    EXPECT_TRUE(product.TryBuy());
    EXPECT_EQ(product.Reward(), nullptr);
}

TEST_F(ProductTest, ProductComponentCallsTheHooksOfTheOutcome) {
    auto* component = world.CreateObject("Shop")->AddComponent<ProductComponent>();
    component->Product = Read<Product>(R"({
        "_reward": {"$type": "CurrencyReward", "Сurrency": "Resources/Currencies/Coins.json", "Count": 100},
        "_price": {"$type": "GameProgressionPrice", "_requiresVictories": 1}})");
    std::vector<std::string> hooks;
    component->Events.Buy.AddListener([&] { hooks.push_back("Buy"); });
    component->Events.CanBuy.AddListener([&] { hooks.push_back("CanBuy"); });
    component->Events.CannotBuy.AddListener([&] { hooks.push_back("CannotBuy"); });
    EXPECT_FALSE(component->CanBuy());
    component->Buy();
    EXPECT_EQ(coins.Count(), 0);
    SetWins(1);
    EXPECT_TRUE(component->CanBuy());
    component->Buy();
    EXPECT_EQ(coins.Count(), 100);
    // Four calls leave three entries: the refused purchase adds no "Buy", and "CanBuy" comes
    // before the "Buy" of the successful one.
    EXPECT_EQ(hooks, (std::vector<std::string>{"CannotBuy", "CanBuy", "Buy"}));
}

} // namespace
} // namespace game::test
