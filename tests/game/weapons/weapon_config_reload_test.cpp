// A weapon's asset edited while the game runs (--watch): the next hit deals the new damage, an
// edit that does not read is shown with its place and the hits keep the last good damage, and
// the fixed file applies.
#include "tests/engine/assets/temp_content.h"
#include "tests/game/weapons/fight_fixture.h"

#include "game/weapons/damage_dealers.h"

#include "engine/assets/assets.h"
#include "engine/console/console.h"
#include "engine/watch/content_watcher.h"

namespace game::test {
namespace {

constexpr const char* SWORD = "Resources/Weapons/Sword1.json";

std::string Sword(const std::string& damage) {
    return R"({"$type": "WeaponConfig", "WithoutVisual": true, "Type": "Sword", "Damage": )" +
           damage + "}";
}

bool OverlayShows(const std::string& fragment) {
    for (const auto& line : engine::Console::RecentOutput())
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

class WeaponConfigReloadTest : public FightTest {
protected:
    // A copy of the game's content: the units read its configuration assets, and those name
    // every weapon.
    WeaponConfigReloadTest() {
        std::filesystem::copy(std::string(MA_SOURCE_DIR) + "/content", content.Root(),
                              std::filesystem::copy_options::recursive);
    }

    // The health the target has left after one more hit of the sword.
    int32_t HitTarget() {
        Damageable& target = *Find("Target").damageable;
        HitWithWeapon(target, *sword, Team::Player, engine::Vec3(0), engine::Vec3(0, 0, 1));
        return target.HP();
    }

    TempContent content;
    WeaponConfig* sword = nullptr;
};

TEST_F(WeaponConfigReloadTest, NextHitDealsTheEditedDamageAndABrokenEditIsKeptOut) {
    content.Edit(SWORD, Sword("10"));
    sword = engine::Assets::Load<WeaponConfig>(SWORD);
    ASSERT_NE(sword, nullptr);
    Build({UnitJson("Target", Team::Enemy, 0, 1)});
    auto& watcher = engine::ContentWatcher::Of(world);
    EXPECT_EQ(HitTarget(), 90);

    content.Edit(SWORD, Sword("25"));
    watcher.Poll();
    EXPECT_EQ(HitTarget(), 65);

    content.Edit(SWORD, Sword(R"("lots")"));
    watcher.Poll();
    EXPECT_EQ(HitTarget(), 40);
    EXPECT_TRUE(OverlayShows("Resources/Weapons/Sword1.json: /Damage: expected"));

    content.Edit(SWORD, Sword("30"));
    watcher.Poll();
    EXPECT_EQ(HitTarget(), 10);
}

} // namespace
} // namespace game::test
