/*
 * Exercises ShopItem through items authored as JSON: a stepped upgrade track, a list of products
 * sold in turn, a single product and the unlock gate, followed by counters, feature switches and
 * tracked variables. Helpers build the JSON text, Item turns it into an asset, and a test then
 * sets a coin balance, buys, and compares balance, position and saved record. The asset name
 * reappears in the save keys, as Sword does in shop.Sword.Upgrades, so two items in one test need
 * different names.
 */
#include "meta_fixture.h"

#include "game/meta/meta_game_config.h"
#include "game/meta/shop_item.h"
#include "game/meta/unlock_conditions.h"
#include "game/meta/variable_tracker.h"
#include "game/saving/save_system.h"

namespace game::test {
namespace {

const char* COINS = R"("Resources/Currencies/Coins.json")";

std::string CoinPrice(int count) {
    return std::string(R"({"$type": "CurrencyPrice", "Currency": )") + COINS + R"(, "Count": )" +
           std::to_string(count) + "}";
}
std::string CoinReward(int count) {
    // The key's first letter is a Cyrillic letter, unlike the Latin C in CoinPrice. They are
    // different JSON keys, so retyping it on a Latin keyboard would name another field.
    return std::string(R"({"$type": "CurrencyReward", "Сurrency": )") + COINS + R"(, "Count": )" +
           std::to_string(count) + "}";
}
// An upgrade track whose steps cost 10, 20, 30 ... coins (the first is owned from the start).
std::string Track(int count, bool looped) {
    std::string json = std::string(R"({"IsUpgradable": true, "IsLoopedUpgrades": )") +
                       (looped ? "true" : "false") + R"(, "Upgrades": [)";
    // Step i costs 10 * i and carries Damage i, so Track(3, ...) has prices 0, 10 and 20, and a
    // test can tell from Damage which step is current.
    for (int i = 0; i < count; ++i)
        json += std::string(i ? "," : "") +
                R"({"_reward": {"$type": "UpgradeExample", "Damage": )" + std::to_string(i) +
                R"(}, "_price": )" + CoinPrice(10 * i) + "}";
    return json + "]}";
}

// The test keeps a shared_ptr to this condition after handing it to the item, so it can flip match
// while the item is already holding it.
struct Condition final : IUnlockCondition {
    bool match = false;
    bool IsMatch() const override { return match; }
};

class ShopItemTest : public MetaTest {
protected:
    // Initialised with the fixture, so the currency exists before a test body builds an item whose
    // price or reward names it.
    Currency& coins = AddCurrency("Coins", 0);

    ShopItem& Item(const std::string& name, const std::string& json) {
        return AddAsset<ShopItem>("Resources/Shop/" + name + ".json", json);
    }
};

TEST_F(ShopItemTest, TrackBuysTheNextStepAndSavesThePosition) {
    auto& item = Item("Sword", Track(3, false));
    coins.SetCount(15);
    // Compares pointers: the price offered is the next product's own price object, not an equal
    // copy.
    EXPECT_EQ(item.NextPrice(), item.GetNextProduct()->Price());
    EXPECT_TRUE(item.CanBuy());
    EXPECT_TRUE(item.TryBuy());
    EXPECT_EQ(coins.Count(), 5);
    // The fallback of -1 is no valid position, so a missing record cannot pass for a saved one.
    EXPECT_EQ(SaveSystem::Load<int32_t>("shop.Sword.Upgrades", -1), 1);
    EXPECT_EQ(static_cast<UpgradeExample*>(item.CurrentUpgrade())->Damage, 1);

    // Not enough for step 2: refused, nothing spent.
    EXPECT_FALSE(item.CanBuy());
    EXPECT_FALSE(item.TryBuy());
    EXPECT_EQ(coins.Count(), 5);
    EXPECT_EQ(item.CurrentUpgradeIndex(), 1);

    // Exactly the price of step 2: a balance equal to the price is enough.
    coins.SetCount(20);
    EXPECT_TRUE(item.TryBuy());
    EXPECT_EQ(item.CurrentUpgradeIndex(), 2);
    // The last step is owned: nothing more to offer.
    coins.SetCount(100);
    EXPECT_FALSE(item.CanBuy());
    EXPECT_EQ(item.NextPrice(), nullptr);
}

TEST_F(ShopItemTest, LoopedTrackWrapsAndNeverReportsItsEnd) {
    auto& item = Item("Daily", Track(3, true));
    coins.SetCount(1000);
    std::vector<int32_t> positions;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(item.CanBuy());
        EXPECT_TRUE(item.TryBuy());
        positions.push_back(item.CurrentUpgradeIndex());
    }
    // Starting from position 0, the four purchases land on 1, 0, 1, 0; position 2 of this track is
    // not visited.
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 0, 1, 0}));
}

TEST_F(ShopItemTest, MultiplyWalksItsProductsAndStopsOrWraps) {
    std::string products = "[{\"_reward\": " + CoinReward(1) + ", \"_price\": " + CoinPrice(10) +
                           "}, {\"_reward\": " + CoinReward(2) + ", \"_price\": " + CoinPrice(20) +
                           "}]";
    auto& once = Item("Once", R"({"IsMultiply": true, "Products": )" + products + "}");
    auto& endless = Item("Endless", R"({"IsMultiply": true, "IsInfinityBuy": true, "Products": )" +
                                        products + "}");
    coins.SetCount(9);
    // One coin short of the first price of 10, so the purchase is refused and the balance stays
    // whole.
    EXPECT_FALSE(once.TryBuy());
    EXPECT_EQ(coins.Count(), 9);
    coins.SetCount(1000);
    EXPECT_TRUE(once.TryBuy());
    EXPECT_TRUE(once.TryBuy());
    // Both products were bought in order: prices 10 + 20 go out, rewards 1 + 2 come in, leaving
    // 973.
    EXPECT_EQ(coins.Count(), 1000 - 30 + 3);
    EXPECT_TRUE(once.IsReachMultiplyLimit());
    EXPECT_FALSE(once.CanBuy());
    EXPECT_FALSE(once.TryBuy());
    EXPECT_EQ(once.NextPrice(), nullptr);
    // The saved index is one past the last product, which is how a sold-out list of two reads
    // back.
    EXPECT_EQ(SaveSystem::Load<int32_t>("shop.Once.m", -1), 2);

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(endless.TryBuy());
    // Three purchases move the index 0 to 1, back to 0, then to 1 again, so the limit is not
    // reached.
    EXPECT_EQ(endless.MultiplyProductIndex(), 1);
    EXPECT_FALSE(endless.IsReachMultiplyLimit());
}

TEST_F(ShopItemTest, PlainItemSellsItsProduct) {
    auto& item = Item("Chest", R"({"Product": {"_reward": )" + CoinReward(50) + R"(, "_price": )" +
                                   CoinPrice(30) + "}}");
    coins.SetCount(29);
    EXPECT_FALSE(item.TryBuy());
    coins.SetCount(30);
    EXPECT_TRUE(item.TryBuy());
    // The price of 30 empties the balance before the reward of 50 is added.
    EXPECT_EQ(coins.Count(), 50);
    EXPECT_STREQ(item.ModeName(), "plain");
}

TEST_F(ShopItemTest, LockedItemSellsNothingUntilItsConditionsMatch) {
    auto& item =
        Item("Locked", R"({"IsUnlockable": true, "Product": {"_reward": )" + CoinReward(5) + "}}");
    auto condition = std::make_shared<Condition>();
    // The condition is added in code because the test needs its own handle on it; the JSON leaves
    // the list out.
    item.UnlockConditions.push_back(condition);
    EXPECT_FALSE(item.IsUnlocked());
    EXPECT_FALSE(item.CanBuy());
    EXPECT_FALSE(item.TryBuy());
    EXPECT_FALSE(item.TryEarnReward());
    // While match is false, buying, earning and unlocking are all refused, so the later successes
    // come from the condition alone.
    EXPECT_FALSE(item.TryUnlock());
    condition->match = true;
    EXPECT_TRUE(item.TryUnlock());
    EXPECT_TRUE(item.TryEarnReward()); // the unlock reward is the product's reward
    EXPECT_FALSE(item.TryEarnReward());
    EXPECT_EQ(coins.Count(), 5);
    auto saved = SaveSystem::Load<UnlockableItem::SaveData>("Unlocks.Locked", {});
    EXPECT_TRUE(saved.IsUnlocked);
    EXPECT_TRUE(saved.IsRewardEarned);
}

TEST_F(ShopItemTest, UnlockRecordIsWrittenWithTheStartValuesAndReadBack) {
    auto& item = Item("Open", R"({"IsUnlockable": true, "_isUnlockFromStart": true})");
    // Building the item writes no record; the first question about its state does, using the start
    // values.
    EXPECT_FALSE(SaveSystem::HasKey("Unlocks.Open"));
    EXPECT_TRUE(item.IsUnlocked());
    EXPECT_EQ(engine::Prefs::GetString("Unlocks.Open"),
              R"({"IsUnlocked":true,"IsRewardEarned":false})");

    // A saved record wins over the start values, and is not rewritten by changing them.
    SaveSystem::Save("Unlocks.Shut", UnlockableItem::SaveData{false, true});
    // The record has to be in the store before the item is first asked, or the start values would
    // be written instead.
    auto& shut = Item("Shut", R"({"IsUnlockable": true, "_isUnlockFromStart": true})");
    shut.SetIsUnlockFromStart(true);
    EXPECT_FALSE(shut.IsUnlocked());
    EXPECT_TRUE(shut.IsEarnedReward());
}

TEST_F(ShopItemTest, SavedCounterIsMetAtItsRequiredCount) {
    auto condition =
        Read<counters::SavedCounterCondition>(R"({"_prefsKey": "Kills", "RequiredCount": 2})");
    condition.Process();
    EXPECT_FALSE(condition.IsMet());
    condition.Process();
    EXPECT_TRUE(condition.IsMet());
    // The count is stored as plain text under the authored key, without a wrapping record.
    EXPECT_EQ(engine::Prefs::GetString("Kills"), "2");
    condition.Clear();
    EXPECT_FALSE(condition.IsMet());
}

TEST_F(ShopItemTest, MetaGameSwitchOffTurnsEveryFeatureOff) {
    MetaGameConfig off, noQuests;
    ReadInto(R"({"EnableMetaGame": false})", off);
    // Joined with ||, so a single feature still on fails the check.
    EXPECT_FALSE(off.EnableQuests() || off.EnableStickyFactor() || off.EnableSkinsShop());
    ReadInto(R"({"_enableQuests": false})", noQuests);
    EXPECT_FALSE(noQuests.EnableQuests());
    // Switching quests off by its own key leaves the other two features at their defaults, which
    // are on.
    EXPECT_TRUE(noQuests.EnableStickyFactor() && noQuests.EnableSkinsShop());
}

struct TrackedCase {
    const char* trackingType;
    bool unlocks; // "Kills" went 0 -> 12 -> 4; the target is 10
};
class TrackedConditionTest : public ShopItemTest,
                             public ::testing::WithParamInterface<TrackedCase> {
protected:
    // The tracked figures are static and outlive a test. Resetting before and after keeps earlier
    // values out of this case and these values out of later tests.
    TrackedConditionTest() { VariableTracker::ResetForTests(); }
    ~TrackedConditionTest() override { VariableTracker::ResetForTests(); }
};

TEST_P(TrackedConditionTest, AuthoredTrackedVariableConditionUnlocksAtItsTarget) {
    auto& item = Item(
        "Arena", std::string(R"({"IsUnlockable": true, "UnlockConditions": [)") +
                     R"({"$type": "CheckTrackingVariable", "Variable": {"Key": "Kills"},)" +
                     R"( "TrackingType": ")" + GetParam().trackingType + R"(", "Target": 10}]})");
    VariableTracker::UpdateValue("Kills", 9);
    // At 9 the current value, the maximum and the sum added are all below 10, so no tracking type
    // may unlock yet.
    EXPECT_FALSE(item.TryUnlock());
    VariableTracker::UpdateValue("Kills", 12);
    VariableTracker::UpdateValue("Kills", 4);
    // The fall to 4 separates the types: Max still holds 12, Current is down to 4, and for Added
    // the rises 9 + 3 make 12, where a net change of 4 would not reach 10.
    EXPECT_EQ(item.TryUnlock(), GetParam().unlocks);
    EXPECT_EQ(item.IsUnlocked(), GetParam().unlocks);
}
INSTANTIATE_TEST_SUITE_P(Figures, TrackedConditionTest,
                         ::testing::Values(TrackedCase{"Max", true}, TrackedCase{"Current", false},
                                           TrackedCase{"Added", true}));

} // namespace
} // namespace game::test
