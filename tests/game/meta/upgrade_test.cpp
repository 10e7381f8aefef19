/*
 * Pins down how a requested index becomes a position on an upgrade track, and who is told about
 * it. A table checks the index arithmetic alone, then tracks read from JSON check the events, the
 * typed views and what happens when a track is destroyed. A write made on the track or through a
 * view raises Upgraded on the track, and a view passes that on with the upgrade cast to its own
 * type.
 */
#include "meta_fixture.h"

#include "game/meta/upgrade.h"

#include <tuple>

namespace game::test {
namespace {

struct PositionCase {
    int64_t value;
    int32_t count;
    bool looped;
    int32_t position;
};

class UpgradePositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(UpgradePositionTest, ClampsOrWraps) {
    const PositionCase& c = GetParam();
    EXPECT_EQ(UpgradePosition(c.value, c.count, c.looped), c.position);
}

// Without looping, the value is clamped to 0..count-1: 5 of 3 gives 2, and -4 gives 0. With
// looping, the period is count-1, so for 4 upgrades 3 gives 0, 4 gives 1, and -1 gives 2. Counts
// of 1 and 0 need their own answer, since a period of zero cannot divide.
INSTANTIATE_TEST_SUITE_P(
    Tracks, UpgradePositionTest,
    ::testing::Values(PositionCase{5, 3, false, 2}, PositionCase{-4, 3, false, 0},
                      PositionCase{2, 3, false, 2}, PositionCase{1, 4, true, 1},
                      PositionCase{2, 4, true, 2}, PositionCase{3, 4, true, 0},
                      PositionCase{4, 4, true, 1}, PositionCase{-1, 4, true, 2},
                      PositionCase{7, 1, true, 0}, PositionCase{-3, 1, true, 0},
                      PositionCase{3, 0, false, 0}));

class UpgradesTest : public MetaTest {
protected:
    // Damage is 10 * (index + 1), so a damage of 30 proves that the upgrade at index 2 was
    // delivered.
    UpgradesComponent& Track(int count, bool looped) {
        auto json = std::string(R"({"IsLoopedUpgrades": )") + (looped ? "true" : "false") +
                    R"(, "Upgrades": [)";
        for (int i = 0; i < count; ++i)
            json += std::string(i ? "," : "") + R"({"$type": "UpgradeExample", "Damage": )" +
                    std::to_string(10 * (i + 1)) + "}";
        json += "]}";
        auto* component = world.CreateObject("Track")->AddComponent<UpgradesComponent>();
        ReadInto(json, *component);
        return *component;
    }
};

TEST_F(UpgradesTest, LoopedTrackComesBackToTheStartBeforeItsLastUpgrade) {
    auto& track = Track(4, true);
    std::vector<int32_t> positions, damages;
    // The handler reads the index back from the track, so the new position must be stored before
    // the event is raised.
    track.Upgraded().Subscribe([&](Upgrade* upgrade) {
        positions.push_back(track.CurrentUpgradeIndex());
        damages.push_back(static_cast<UpgradeExample*>(upgrade)->Damage);
    });
    // From position 2 the request is 3, which wraps to 0, so the upgrade at index 3 with damage 40
    // never appears.
    for (int i = 0; i < 5; ++i) track.SetCurrentUpgradeIndex(track.CurrentUpgradeIndex() + 1);
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 0, 1, 2}));
    EXPECT_EQ(damages, (std::vector<int32_t>{20, 30, 10, 20, 30}));
}

TEST_F(UpgradesTest, EveryWriteRaisesUpgradedEvenWhenThePositionStays) {
    auto& track = Track(3, false);
    int raised = 0;
    track.Upgraded().Subscribe([&](Upgrade*) { ++raised; });
    // Both 5 and 9 clamp to 2. The second write leaves the position as it was and still raises the
    // event.
    track.SetCurrentUpgradeIndex(5);
    track.SetCurrentUpgradeIndex(9);
    EXPECT_EQ(track.CurrentUpgradeIndex(), 2);
    EXPECT_EQ(raised, 2);
}

TEST_F(UpgradesTest, TypedViewRelaysUntilItIsDestroyedAndOutlivingItsTrackIsSafe) {
    auto& track = Track(3, false);
    auto view = track.GetContainer<UpgradeExample>();
    std::vector<int32_t> seen;
    view->TypedUpgraded().Subscribe([&](UpgradeExample* u) { seen.push_back(u->Damage); });
    view->SetCurrentUpgradeIndex(1); // writes go to the track
    EXPECT_EQ(track.CurrentUpgradeIndex(), 1);
    EXPECT_EQ(view->CurrentUpgradeAs()->Damage, 20);
    // Destroying the view must end its subscription on the track: the next write is not seen, and
    // the subscriber count falls to zero.
    view.reset();
    track.SetCurrentUpgradeIndex(2);
    EXPECT_EQ(seen, (std::vector<int32_t>{20}));
    EXPECT_EQ(track.Upgraded().Count(), 0u);

    auto orphan = track.GetContainer<UpgradeExample>();
    // A view does not keep its track alive. Reading through it afterwards throws, and destroying
    // it must not try to unsubscribe from the track that is gone.
    world.DestroyImmediate(&track.gameObject());
    EXPECT_THROW(orphan->CurrentUpgradeIndex(), std::logic_error);
    orphan.reset(); // no use of the destroyed track
}

TEST_F(UpgradesTest, InMemoryTrackStartsWhereToldAndOffersNoView) {
    UpgradeArray<UpgradeExample> track(
        {std::make_shared<UpgradeExample>(), std::make_shared<UpgradeExample>()}, 1, false);
    EXPECT_EQ(track.CurrentUpgradeIndex(), 1);
    EXPECT_THROW(track.GetContainer<UpgradeExample>(), std::logic_error);
}

} // namespace
} // namespace game::test
