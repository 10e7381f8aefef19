/*
 * Checks the price and reward views on a small scene loaded from JSON text. The price presenter
 * activates the visualisers that can show the given price and deactivates the others, while the
 * reward view writes a count into a text. The fixture puts one currency into the asset cache, so a
 * price that names it by path refers to the same object whose balance the tests change.
 */
#include "../flow/flow_fixture.h"

#include "game/meta/currency.h"
#include "game/meta/price_views.h"
#include "game/meta/reward_presentor.h"

#include "engine/assets/assets.h"
#include "engine/reflect/record_json.h"
#include "engine/ui/text.h"

namespace game::test {
namespace {

// Each "ref" is the path of an object in this same scene. The Coins visualiser refers to the Text
// on its own object, so hiding that object hides its text too.
const char* VIEWS = R"({"objects": [
  {"name": "Shop", "components": [{"$type": "Canvas"},
     {"$type": "PricePresentor", "_prices": [{"ref": "Shop/Coins"}, {"ref": "Shop/Free"}]},
     {"$type": "RewardPresentor", "_countText": {"ref": "Shop/Reward"}}],
   "children": [
     {"name": "Coins", "components": [{"$type": "RectTransform"}, {"$type": "Text"},
        {"$type": "CurrencyPriceVisualizer", "_text": {"ref": "Shop/Coins"}}]},
     {"name": "Free", "components": [{"$type": "RectTransform"}, {"$type": "FreePriceVisualizer"}]},
     {"name": "Reward", "components": [{"$type": "RectTransform"}, {"$type": "Text", "text": "unchanged"}]}]}]})";

class ViewsTest : public FlowTest {
protected:
    ViewsTest() {
        auto coins = std::make_shared<Currency>();
        // A plain pointer is enough: the asset cache shares ownership of the currency for as long
        // as the world lives.
        currency = coins.get();
        world.GetService<engine::AssetCache>().Add("Resources/Currencies/Coins.json", coins);
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(LoadSceneText("Shop", VIEWS));
        presentor = world.FindObject("Shop")->GetComponent<PricePresentor>();
        rewards = world.FindObject("Shop")->GetComponent<RewardPresentor>();
    }
    // Read from JSON, so the currency is found through its asset path, as it would be for a price
    // in content.
    CurrencyPrice Price(int count) {
        CurrencyPrice price;
        EXPECT_TRUE(engine::reflect::FromJson(
            R"({"Currency": "Resources/Currencies/Coins.json", "Count": )" + std::to_string(count) +
                "}",
            price));
        return price;
    }
    bool Active(const char* path) { return world.FindObject(path)->ActiveSelf(); }
    engine::ui::Text& TextOf(const char* path) {
        return *world.FindObject(path)->GetComponent<engine::ui::Text>();
    }

    Currency* currency;
    PricePresentor* presentor;
    RewardPresentor* rewards;
};

TEST_F(ViewsTest, EachPriceActivatesOnlyTheVisualisersThatCanShowIt) {
    Free free;
    presentor->UpdateView(&free);
    EXPECT_FALSE(Active("Shop/Coins"));
    EXPECT_TRUE(Active("Shop/Free"));
    // A null price is accepted and leaves the free visualiser showing.
    presentor->UpdateView(nullptr);
    EXPECT_TRUE(Active("Shop/Free"));

    CurrencyPrice price = Price(25);
    // A balance of 10 is below the price of 25, so the text turns red. After the change to 30 the
    // view is updated again, and the colour returns to white.
    currency->SetCount(10);
    presentor->UpdateView(&price);
    EXPECT_TRUE(Active("Shop/Coins"));
    EXPECT_FALSE(Active("Shop/Free"));
    EXPECT_EQ(TextOf("Shop/Coins").GetText(), "x25");
    EXPECT_EQ(TextOf("Shop/Coins").GetColor(), (engine::Color{1, 0, 0, 1})); // short of coins
    currency->SetCount(30);
    presentor->UpdateView(&price);
    EXPECT_EQ(TextOf("Shop/Coins").GetColor(), (engine::Color{1, 1, 1, 1}));
}

TEST_F(ViewsTest, RewardViewShowsOnlyCurrencyRewards) {
    ChestReward chest;
    // Neither a chest nor a null reward touches the text, so the wording from the scene remains.
    rewards->UpdateView(&chest);
    rewards->UpdateView(nullptr);
    EXPECT_EQ(TextOf("Shop/Reward").GetText(), "unchanged");
    CurrencyReward reward(currency, 40);
    rewards->UpdateView(&reward);
    EXPECT_EQ(TextOf("Shop/Reward").GetText(), "x40");
}

TEST_F(ViewsTest, BadTextFormatShowsTheBareNumber) {
    engine::LogCapture log;
    // Only one argument is supplied, with index 0, so {1} cannot be filled. The format is reported
    // in the log and the number is still shown.
    EXPECT_EQ(FormatCount("x{1}", 7, "test"), "7");
    EXPECT_TRUE(log.Contains("x{1}"));
    EXPECT_EQ(FormatCount("{0} coins", 7, "test"), "7 coins");
}

} // namespace
} // namespace game::test
