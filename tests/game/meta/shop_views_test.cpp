/*
 * Drives the shop item view in a loaded scene and checks what it shows and what a press does. The
 * fixture places a currency and an item in the asset cache, Open loads the scene that refers to
 * the item by path, and the tests then read the price text, the button state and the balance.
 * Coins have to be set before Open, because opening the view is what attempts the unlock and pays
 * its reward.
 */
#include "../flow/flow_fixture.h"

#include "game/meta/currency.h"
#include "game/meta/price_views.h"
#include "game/meta/shop_item.h"
#include "game/meta/shop_item_ui.h"

#include "engine/assets/assets.h"
#include "engine/reflect/record_json.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game::test {
namespace {

// Components find each other by object path in the ref values, so renaming or moving an object
// here means updating each ref to it, as well as the paths used by the fixture's helpers.
const char* VIEW = R"({"objects": [
  {"name": "Shop", "components": [{"$type": "Canvas"}],
   "children": [
     {"name": "Item", "components": [{"$type": "RectTransform"}, {"$type": "Button"},
        {"$type": "ShopItemUI", "Item": "Resources/Shop/Sword.json", "PriceVisualizer": {"ref": "Shop/Item/Price"},
         "Button": {"ref": "Shop/Item"}}],
      "children": [
        {"name": "Price", "components": [{"$type": "RectTransform"},
           {"$type": "PriceUI", "_prices": [{"ref": "Shop/Item/Price/Coins"}]}],
         "children": [{"name": "Coins", "components": [{"$type": "RectTransform"}, {"$type": "Text"},
           {"$type": "CurrencyPriceVisualizer", "_text": {"ref": "Shop/Item/Price/Coins"}, "_textFormat": "{0}"}]}]}]}]}]})";

// A track of three steps costing 0, 40 and 90 coins, locked until Coins reach 10.
class ShopViewsTest : public FlowTest {
protected:
    // The item is assembled by hand, and the local shared_ptrs end with this constructor. The raw
    // pointers kept for the tests rely on the cache holding both assets.
    ShopViewsTest() {
        auto coins = std::make_shared<Currency>();
        currency = coins.get();
        world.GetService<engine::AssetCache>().Add("Resources/Currencies/Coins.json", coins);
        auto item = std::make_shared<ShopItem>();
        std::string error;
        EXPECT_TRUE(engine::reflect::RecordFromJson(R"({"IsUpgradable": true, "IsUnlockable": true,
            "Product": {"_reward": {"$type": "CurrencyReward", "Сurrency": "Resources/Currencies/Coins.json", "Count": 5}},
            "Upgrades": [
              {"_reward": {"$type": "UpgradeExample"}, "_price": {"$type": "Free"}},
              {"_reward": {"$type": "UpgradeExample"}, "_price": {"$type": "CurrencyPrice", "Currency": "Resources/Currencies/Coins.json", "Count": 40}},
              {"_reward": {"$type": "UpgradeExample"}, "_price": {"$type": "CurrencyPrice", "Currency": "Resources/Currencies/Coins.json", "Count": 90}}]})",
                                                    engine::reflect::Registry::Get<ShopItem>(),
                                                    item.get(), error))
            << error;
        // Nothing loads this item from a file, so its path is set here; it matches the cache key
        // below and the Item value in VIEW.
        item->SetPath("Resources/Shop/Sword.json");
        item->UnlockConditions.push_back(std::make_shared<EnoughCoins>(*currency));
        shopItem = item.get();
        world.GetService<engine::AssetCache>().Add("Resources/Shop/Sword.json", item);
    }
    // Reads the balance at each call, so the lock follows whatever the test has set by then.
    struct EnoughCoins final : IUnlockCondition {
        explicit EnoughCoins(Currency& c) : coins(c) {}
        bool IsMatch() const override { return coins.Count() >= 10; }
        Currency& coins;
    };
    // Fills view, which is null until this runs; tests that use view must call it first.
    void Open() {
        EXPECT_TRUE(LoadSceneText("Shop", VIEW));
        view = world.FindObject("Shop/Item")->GetComponent<ShopItemUI>();
    }
    bool PriceShown() { return world.FindObject("Shop/Item/Price")->ActiveSelf(); }
    std::string PriceText() {
        return world.FindObject("Shop/Item/Price/Coins")
            ->GetComponent<engine::ui::Text>()
            ->GetText();
    }
    bool ButtonOn() {
        return world.FindObject("Shop/Item")->GetComponent<engine::ui::Button>()->Interactable();
    }

    Currency* currency;
    ShopItem* shopItem;
    ShopItemUI* view = nullptr;
};

TEST_F(ShopViewsTest, LockedItemHidesItsPrice) {
    Open();
    EXPECT_FALSE(PriceShown());
    EXPECT_FALSE(shopItem->IsUnlocked());
}

TEST_F(ShopViewsTest, OpeningUnlocksOnceAndPaysTheUnlockRewardOnce) {
    currency->SetCount(10);
    Open();
    EXPECT_TRUE(shopItem->IsUnlocked());
    // The starting 10 coins satisfy the condition, and the Product's reward of 5 is paid as the
    // unlock reward.
    EXPECT_EQ(currency->Count(), 15);
    // Hiding and showing the object stands for reopening the shop; a second payment would bring
    // the balance to 20.
    view->gameObject().SetActive(false);
    view->gameObject().SetActive(true);
    EXPECT_EQ(currency->Count(), 15);
}

TEST_F(ShopViewsTest, ShowsWhatTheNextPurchasePaysAndBuysOnlyWhatCanBePaid) {
    currency->SetCount(10);
    Open(); // 15 coins after the unlock reward
    EXPECT_TRUE(PriceShown());
    EXPECT_EQ(PriceText(), "40");
    EXPECT_FALSE(ButtonOn());
    // With 15 coins against a price of 40, a press must leave the balance alone.
    view->Select();
    EXPECT_EQ(currency->Count(), 15);
    currency->SetCount(130);
    // The balance was changed from outside the view, so the view is told to redraw before the
    // button is checked.
    view->Refresh();
    EXPECT_TRUE(ButtonOn());
    view->Select();
    // 130 - 40 leaves 90, exactly the price of the last step, so the next press can still buy and
    // empties the balance.
    EXPECT_EQ(currency->Count(), 90);
    EXPECT_EQ(PriceText(), "90");
    view->Select();
    EXPECT_EQ(currency->Count(), 0);
    EXPECT_FALSE(ButtonOn()); // the last step is owned
    // Pressing with no step left must neither fail nor move the position past 2.
    view->Select();
    EXPECT_EQ(shopItem->CurrentUpgradeIndex(), 2);
}

} // namespace
} // namespace game::test
