/*
 * Runs the level rewards and the currency tracker on one object and checks that kills and wins,
 * reported through the variable tracker and the event manager, turn into coins and into tracked
 * records. The constructor builds the upgrade asset first, then fills both components while their
 * object is inactive, and only then enables it and runs a frame.
 */
#include "meta_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/meta/currency_tracker.h"
#include "game/meta/level_rewards.h"
#include "game/meta/shop_item.h"
#include "game/meta/variable_tracker.h"

#include "engine/core/game_object.h"

namespace game::test {
namespace {

class LevelRewardsTest : public MetaTest {
protected:
    LevelRewardsTest() {
        AddAsset<ShopItem>("Resources/Shop/CoinsPerWin.json",
                           R"({"IsUpgradable": true, "Upgrades": [
            {"_reward": {"$type": "CoinsPerWinUpgrade", "Coins": 0}},
            {"_reward": {"$type": "CoinsPerWinUpgrade", "Coins": 15}}]})");
        auto* object = world.CreateObject("MetaGame");
        object->SetActive(false); // enabled once its settings are read, as content is
        ReadInto(
            R"({"_currency": "Resources/Currencies/Coins.json", "_coinsPerKill": 5, "_coinsPerWin": 50,
                     "_coinsPerWinUpgrade": "Resources/Shop/CoinsPerWin.json"})",
            *object->AddComponent<LevelRewards>());
        ReadInto(
            R"({"KeyPrefix": "Currency ", "Currencies": [{"Currency": "Resources/Currencies/Coins.json"}]})",
            *object->AddComponent<CurrencyTracker>());
        object->SetActive(true);
        world.Frame();
    }
    VariableData Record(const std::string& key) { return VariableTracker::GetDataAnyWay(key); }

    // Member initialisers run before the constructor body, so the coins asset is already served
    // when the JSON there names its path.
    Currency& coins = AddCurrency("Coins", 0);
};

TEST_F(LevelRewardsTest, KillsAndWinsPayAndAreRecorded) {
    VariableTracker::AddValue("Enemy Kills", 1);
    VariableTracker::AddValue("Enemy Kills", 1);
    // Two kills at 5 coins each make 10; the win then adds 50 plus 0 from the upgrade's first
    // step, giving 60.
    EXPECT_EQ(coins.Count(), 10);
    EventManager::Invoke(GameStatesEM::OnWin);
    EXPECT_EQ(coins.Count(), 60);
    EXPECT_EQ(Record("Levels Won").CurrentIntValue, 1);

    // The upgrade's next step raises what a win pays.
    engine::Assets::Load<ShopItem>("Resources/Shop/CoinsPerWin.json")->SetCurrentUpgradeIndex(1);
    // This win pays 50 plus the 15 of step 1, so 60 becomes 125.
    EventManager::Invoke(GameStatesEM::OnWin);
    EXPECT_EQ(coins.Count(), 125);
}

TEST_F(LevelRewardsTest, CoinBalanceIsTrackedAsEarnedAndSpent) {
    coins.SetCount(100);
    coins.SetCount(30);
    VariableData record = Record("Currency Coins");
    // The balance goes 0, 100, 30: the record keeps the gain of 100 and the loss of 70 apart, and
    // their difference is the current 30.
    EXPECT_EQ(record.CurrentIntValue, 30);
    EXPECT_EQ(record.AddIntValue, 100);
    EXPECT_EQ(record.ReducedIntValue, 70);
}

} // namespace
} // namespace game::test
