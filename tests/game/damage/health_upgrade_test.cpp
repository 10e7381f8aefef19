/*
 * Builds a shop item with a +0 and a +30 step in memory, hands it to a hero's HealthUpgrade by
 * path, and checks that the bonus is added to whatever maximum the unit sets.
 */
#include "damage_fixture.h"

#include "game/damage/health_upgrade.h"
#include "game/meta/shop_item.h"

#include "engine/assets/assets.h"
#include "engine/reflect/record_json.h"

namespace game::test {
namespace {

// A hero whose health track is at +30.
TEST_F(DamageTest, HealthUpgradeRaisesTheMaximumAndKeepsItWhenTheUnitSetsItsOwn) {
    auto item = std::make_shared<ShopItem>();
    std::string error;
    ASSERT_TRUE(engine::reflect::RecordFromJson(R"({"IsUpgradable": true, "Upgrades": [
        {"_reward": {"$type": "HeroHealthUpgrade", "Health": 0}},
        {"_reward": {"$type": "HeroHealthUpgrade", "Health": 30}}]})",
                                                engine::reflect::Registry::Get<ShopItem>(),
                                                item.get(), error))
        << error;
    item->SetPath("Resources/Shop/HeroHealth.json");
    // Must be cached under the same path that the hero's "_upgrade" names, so that the reference
    // finds this item.
    world.GetService<engine::AssetCache>().Add(item->Path(), item);
    // Indices start at 0, so 1 selects the +30 step.
    item->SetCurrentUpgradeIndex(1);

    Damageable* hero = Make("Hero", Team::Player, 100, [](engine::GameObject& o) {
        auto* upgrade = o.AddComponent<HealthUpgrade>();
        std::string e;
        EXPECT_TRUE(engine::reflect::RecordFromJson(
            R"({"_upgrade": "Resources/Shop/HeroHealth.json"})",
            engine::reflect::Registry::Get<HealthUpgrade>(), upgrade, e));
    });
    world.Frame();
    EXPECT_EQ(hero->MAXHp(), 130);
    EXPECT_EQ(hero->HP(), 130);
    // The bonus goes on the new base, 200 + 30 = 230, and health rises with it.
    hero->SetMAXHp(200); // the unit's own set-up after the first frame
    EXPECT_EQ(hero->MAXHp(), 230);
    EXPECT_EQ(hero->HP(), 230);
}

} // namespace
} // namespace game::test
