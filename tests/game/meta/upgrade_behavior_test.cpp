/*
 * Checks an upgrade whose level is kept in the save store under a key built from its postfix. Init
 * applies the stored level, and each Upgrade applies and saves the next one. A recording subclass
 * logs the levels it is told to apply, so a test can compare that sequence with the saved number
 * and with Level().
 */
#include "meta_fixture.h"

#include "game/meta/upgrade_behavior.h"
#include "game/saving/save_system.h"
#include "game/utilities/flow_actions.h"

#include <optional>
#include <vector>

namespace game::test {
namespace {

class RangeUpgrade final : public UpgradeBehavior {
public:
    // Add sets this before the first Init or Upgrade, because KeyPostfix decides which saved level
    // is used.
    std::string postfix = "range";
    std::vector<int> applied;

protected:
    std::string KeyPostfix() const override { return postfix; }
    void SetLevelInternal(int levelIndex) override { applied.push_back(levelIndex); }
};

struct LevelCase {
    std::optional<int32_t> saved; // none: a fresh store
    int upgrades;
    std::vector<int> applied; // Init first, then each upgrade
};

class UpgradeBehaviorTest : public MetaTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    RangeUpgrade& Add(const std::string& postfix = "range") {
        auto* upgrade = world.CreateObject("Upgrade")->AddComponent<RangeUpgrade>();
        upgrade->postfix = postfix;
        return *upgrade;
    }
};

TEST_P(UpgradeBehaviorTest, InitAppliesTheSavedLevelAndEachUpgradeSavesAndAppliesTheNext) {
    const LevelCase& c = GetParam();
    // Saved before Init, which reads it. Example: with 3 saved and one upgrade, Init applies 3,
    // Upgrade applies 4, and both the store and Level() end at 4.
    if (c.saved) SaveSystem::Save<int32_t>("upgrades.range", *c.saved);
    auto& upgrade = Add();
    upgrade.Init();
    for (int i = 0; i < c.upgrades; ++i) upgrade.Upgrade();
    EXPECT_EQ(upgrade.applied, c.applied);
    // The default of -1 matches no expected level, so a key that was never written fails here.
    EXPECT_EQ(SaveSystem::Load<int32_t>("upgrades.range", -1), c.applied.back());
    EXPECT_EQ(upgrade.Level(), c.applied.back());
}
INSTANTIATE_TEST_SUITE_P(Levels, UpgradeBehaviorTest,
                         ::testing::Values(LevelCase{std::nullopt, 1, {0, 1}},
                                           LevelCase{0, 2, {0, 1, 2}}, LevelCase{3, 1, {3, 4}}));

TEST_F(UpgradeBehaviorTest, TheActionFiresAfterTheLevelIsAppliedAndTracksKeepTheirOwnKeys) {
    auto& range = Add("range");
    auto& speed = Add("speed");
    std::vector<int> levelsSeenByAction;
    auto* action = world.CreateObject("Sparkle")->AddComponent<CallbackAction>();
    // Reads the last applied level at the moment the action runs. Init is not called in this test,
    // so an action that ran before the level was applied would find the list empty.
    action->Init([&] { levelsSeenByAction.push_back(range.applied.back()); });
    range._upgradeAction.Reset(action);
    range.Upgrade();
    range.Upgrade();
    speed.Upgrade(); // no action set: only the level moves
    EXPECT_EQ(range.PrefsKey(), "upgrades.range");
    EXPECT_EQ(levelsSeenByAction, (std::vector<int>{1, 2}));
    EXPECT_EQ(range.Level(), 2);
    EXPECT_EQ(speed.Level(), 1);
}

} // namespace
} // namespace game::test
