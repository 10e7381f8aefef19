/*
 * Exercises a static tracker that keeps, for each key, the current value, the highest value, and
 * the totals of all increases and of all decreases. UpdateValue takes the new value and AddValue
 * takes a difference, and both lead to the same kind of record. Depending on the config, a change
 * is saved at once or waits in a queue until SaveAllDirty. The tests compare the tracker's answer
 * with the text in the store, and the last one carries records across a simulated restart.
 */
#include "meta_fixture.h"

#include "game/meta/analytics_config.h"
#include "game/meta/variable_tracker.h"
#include "game/saving/save_system.h"

#include "engine/core/log.h"

#include <filesystem>
#include <unistd.h>

namespace game::test {
namespace {

class VariableTrackerTest : public MetaTest {
protected:
    // The tracker's state is static and outlives the fixture, so it is reset on both sides to keep
    // records from leaking into neighbouring tests.
    VariableTrackerTest() { VariableTracker::ResetForTests(); }
    ~VariableTrackerTest() override { VariableTracker::ResetForTests(); }

    // The record as saved in the store, or nothing.
    static std::optional<VariableData> Saved(const std::string& key) {
        // Reads the store directly instead of asking the tracker, so a test can tell a saved
        // record from one that is only in memory.
        std::string text = engine::Prefs::GetString(VariableTracker::PREFS_KEY + key);
        if (text.empty()) return std::nullopt;
        std::string error;
        return RecordJson<VariableData>::Read(text, error);
    }
    static VariableData Get(const std::string& key) { return VariableTracker::GetDataAnyWay(key); }
    // An AnalyticsConfig served instead of the content's.
    void UseConfig(bool enabled, bool autoSave) {
        // Tests call this before their first use of the tracker, so the config is in the cache
        // when tracking looks for it. The function returns void because ASSERT_TRUE needs that,
        // and a failure leaves only this helper, not the calling test.
        auto config = std::make_shared<AnalyticsConfig>();
        std::string error;
        ASSERT_TRUE(engine::reflect::RecordFromJson(
            fmt::format(R"({{"EnableVariableTracking": {}, "_isAutoSave": {}}})", enabled,
                        autoSave),
            engine::reflect::Registry::Get<AnalyticsConfig>(), config.get(), error))
            << error;
        world.GetService<engine::AssetCache>().Add("Resources/Configs/AnalyticsConfig.json",
                                                   config);
    }
};

TEST_F(VariableTrackerTest, IntegerUpdatesKeepMaximumAndBothTotalsAndSaveEachChange) {
    VariableTracker::UpdateValue("Coins", 5);
    VariableData afterFirst = Get("Coins");
    EXPECT_EQ(afterFirst.CurrentIntValue, 5);
    EXPECT_EQ(afterFirst.MaxIntValue, 5);
    EXPECT_EQ(afterFirst.AddIntValue, 5);
    EXPECT_EQ(afterFirst.ReducedIntValue, 0);
    EXPECT_EQ(Saved("Coins"), afterFirst);

    // Going from 5 to 2 adds 3 to the decreases and leaves the maximum and the increases at 5.
    VariableTracker::UpdateValue("Coins", 2);
    VariableData afterSecond = Get("Coins");
    EXPECT_EQ(afterSecond.CurrentIntValue, 2);
    EXPECT_EQ(afterSecond.MaxIntValue, 5);
    EXPECT_EQ(afterSecond.AddIntValue, 5);
    EXPECT_EQ(afterSecond.ReducedIntValue, 3);
    EXPECT_EQ(Saved("Coins"), afterSecond);
    // With automatic saving, nothing is left waiting after a change.
    EXPECT_TRUE(VariableTracker::SaveQueue().empty());
}

TEST_F(VariableTrackerTest, FloatUpdatesCountTheDecreaseAsAPositiveAmount) {
    VariableTracker::UpdateValue("Distance", 1.5f);
    // The drop from 1.5 to 0.5 is kept as +1.0. The float argument makes this a Float record, so
    // the accessors read the float fields.
    VariableTracker::UpdateValue("Distance", 0.5f);
    VariableData data = Get("Distance");
    EXPECT_EQ(data.Type, TrackingVariableType::Float);
    EXPECT_FLOAT_EQ(data.CurrentValue(), 0.5f);
    EXPECT_FLOAT_EQ(data.MaxValue(), 1.5f);
    EXPECT_FLOAT_EQ(data.AddValue(), 1.5f);
    EXPECT_FLOAT_EQ(data.ReducedValue(), 1.f);
}

TEST_F(VariableTrackerTest, AddingCountsUpAndANegativeCountAgreesWithUpdate) {
    for (int i = 0; i < 3; ++i) VariableTracker::AddValue("Enemy Kills", 1);
    VariableData kills = Get("Enemy Kills");
    EXPECT_EQ(kills.CurrentIntValue, 3);
    EXPECT_EQ(kills.AddIntValue, 3);
    EXPECT_EQ(kills.MaxIntValue, 3);

    // Adding -2 to 3 must leave the same decrease as updating from 3 to 1: the difference counts,
    // not the call that made it.
    VariableTracker::AddValue("Enemy Kills", -2);
    VariableTracker::UpdateValue("Other", 3);
    VariableTracker::UpdateValue("Other", 1);
    VariableData added = Get("Enemy Kills"), updated = Get("Other");
    EXPECT_EQ(added.CurrentIntValue, 1);
    EXPECT_EQ(added.ReducedIntValue, 2);
    EXPECT_EQ(updated.ReducedIntValue, added.ReducedIntValue);
    EXPECT_EQ(added.MaxIntValue, 3);
}

TEST_F(VariableTrackerTest, GetValueReadsTheLiveTypeAndRejectsOtherValues) {
    VariableData data;
    // The two fields hold different numbers, so the result shows which one was read: 7 while Type
    // is Int, its default, and 2.5 once it is Float.
    data.ReducedIntValue = 7;
    data.ReducedFloatValue = 2.5f;
    EXPECT_FLOAT_EQ(data.GetValue(TrackingType::Reduced), 7.f);
    data.Type = TrackingVariableType::Float;
    EXPECT_FLOAT_EQ(data.GetValue(TrackingType::Reduced), 2.5f);
    // A measure or a type outside the known values throws instead of quietly reading some field.
    EXPECT_THROW(data.GetValue(static_cast<TrackingType>(4)), std::out_of_range);
    data.Type = static_cast<TrackingVariableType>(2);
    EXPECT_THROW(data.CurrentValue(), std::out_of_range);
}

TEST_F(VariableTrackerTest, WithoutAutoSaveChangesWaitInOneDirtyEntryPerKey) {
    UseConfig(true, false);
    VariableTracker::UpdateValue("Coins", 4);
    // The second change joins the entry already waiting for this key. Nothing reaches the store
    // before SaveAllDirty, which then writes the latest value, 9, and not 4.
    VariableTracker::UpdateValue("Coins", 9);
    ASSERT_EQ(VariableTracker::SaveQueue().size(), 1u);
    EXPECT_FALSE(Saved("Coins"));
    VariableTracker::SaveAllDirty();
    EXPECT_TRUE(VariableTracker::SaveQueue().empty());
    ASSERT_TRUE(Saved("Coins"));
    EXPECT_EQ(Saved("Coins")->CurrentIntValue, 9);
}

TEST_F(VariableTrackerTest, DisabledTrackingIgnoresWritesAndReportsNoRecord) {
    UseConfig(false, true);
    VariableTracker::UpdateValue("Coins", 4);
    VariableTracker::AddValue("Coins", 1);
    VariableTracker::BindKey("Coins");
    VariableData data;
    EXPECT_FALSE(VariableTracker::TryGetData("Coins", data));
    EXPECT_EQ(data, VariableData{});
    EXPECT_FALSE(Saved("Coins"));
    // Even the key stays empty here, whereas with tracking on the same call binds and saves a
    // record.
    EXPECT_EQ(TrackingVariable{"Coins"}.GetData(), VariableData{});
}

TEST_F(VariableTrackerTest, TrackingFollowsTheEventUntilItEnds) {
    engine::Signal<int32_t> changed;
    EXPECT_TRUE(VariableTracker::StartTrack("Gems", 10, changed));
    // The event carries the new value, not a difference: 10 to 4 is recorded as a decrease of 6.
    changed.Raise(4);
    EXPECT_EQ(Get("Gems").CurrentIntValue, 4);
    EXPECT_EQ(Get("Gems").ReducedIntValue, 6);

    engine::LogCapture log;
    // A refused start must not write its start value either, so the record stays at 4 instead of
    // dropping to 0.
    EXPECT_FALSE(VariableTracker::StartTrack("Gems", 0, changed));
    EXPECT_TRUE(log.Contains("key Gems already added"));
    EXPECT_EQ(Get("Gems").CurrentIntValue, 4);

    EXPECT_TRUE(VariableTracker::EndTrack("Gems"));
    // The subscription has ended, so this raise must not reach the record.
    changed.Raise(50);
    EXPECT_EQ(Get("Gems").CurrentIntValue, 4);
    EXPECT_FALSE(VariableTracker::EndTrack("Gems"));
    EXPECT_TRUE(log.Contains("key Gems not found"));
}

TEST_F(VariableTrackerTest, TrackingVariableBindsAMissingKey) {
    // Asking for the data is enough to create the record and save it; no value has been written
    // yet.
    VariableData data = TrackingVariable{"Fresh"}.GetData();
    EXPECT_EQ(data.Key, "Fresh");
    EXPECT_TRUE(Saved("Fresh"));
}

TEST_F(VariableTrackerTest, DataChangeReportsEachNewRecord) {
    std::vector<int32_t> seen;
    VariableTracker::DataChange.Subscribe(
        [&](const VariableData& d) { seen.push_back(d.CurrentIntValue); });
    VariableTracker::AddValue("Enemy Kills", 1);
    VariableTracker::AddValue("Enemy Kills", 1);
    // Each event carries the record as it stands after its own change, so the second reports the
    // sum 2, not the added 1.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
}

// Text that is no record, and a record whose Type is neither Int nor Float (which no measure
// could read: it used to stop the game at the first quest progress).
class BrokenRecordTest : public VariableTrackerTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenRecordTest, IsReportedAndStartsAfresh) {
    // Placed in the store before the tracker has touched the key, so its first read has to deal
    // with this text.
    engine::Prefs::SetString("Analytics.Coins", GetParam());
    engine::LogCapture log;
    VariableData data;
    EXPECT_FALSE(VariableTracker::TryGetData("Coins", data));
    // One of the texts holds a CurrentIntValue of 5; reading 0 shows that nothing is taken over
    // from a rejected record.
    EXPECT_EQ(Get("Coins").CurrentIntValue, 0);
    EXPECT_TRUE(log.Contains("Analytics.Coins"));
    VariableTracker::AddValue("Coins", 2);
    EXPECT_EQ(Get("Coins").CurrentValue(), 2.f);
    // The next change replaces the broken text in the store with a readable record.
    EXPECT_EQ(Saved("Coins")->CurrentIntValue, 2);
}

INSTANTIATE_TEST_SUITE_P(Texts, BrokenRecordTest,
                         ::testing::Values("{not json",
                                           R"({"Key":"Coins","Type":7,"CurrentIntValue":5})",
                                           R"({"Key":"Coins","Type":-1})"));

// A run ends (its store committed to the file), the next run opens the same file.
TEST(VariableTrackerRestartTest, RecordsAreReadBackAfterARestart) {
    // The process id keeps test processes running side by side from sharing a file. The remove
    // below clears a leftover from an earlier process that had the same id.
    auto file = std::filesystem::temp_directory_path() /
                ("ma_tracker_" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    // Static caches are cleared before the store is opened, so the body can only see what the file
    // holds. The store is declared before the world and so is destroyed after it.
    auto run = [&](auto body) {
        VariableTracker::ResetForTests();
        ObjectConfigBase::ResetForTests();
        PreferencesSavingType::ResetForTests();
        engine::ScopedPrefs prefs(engine::PrefsStore::Open(file));
        engine::World world;
        body();
    };
    run([] {
        VariableTracker::AddValue("Enemy Kills", 1);
        VariableTracker::AddValue("Enemy Kills", 1);
        VariableTracker::UpdateValue("Coins", 30);
        // Leaves a current value of 10, a maximum of 30 and a decrease of 20, so the next run can
        // tell whether the totals survived as well as the value.
        VariableTracker::UpdateValue("Coins", 10);
    });
    run([] {
        VariableData kills;
        ASSERT_TRUE(VariableTracker::TryGetData("Enemy Kills", kills));
        EXPECT_EQ(kills.CurrentIntValue, 2);
        VariableData coins = VariableTracker::GetDataAnyWay("Coins");
        EXPECT_EQ(coins.CurrentIntValue, 10);
        EXPECT_EQ(coins.MaxIntValue, 30);
        EXPECT_EQ(coins.ReducedIntValue, 20);
        // The total continues from the stored 2 to 3; a run that began with a new record would
        // give 1.
        VariableTracker::AddValue("Enemy Kills", 1);
        EXPECT_EQ(VariableTracker::GetDataAnyWay("Enemy Kills").AddIntValue, 3);
    });
    // The second run leaves its records in static state, and this test has no fixture to clear
    // them.
    VariableTracker::ResetForTests();
    std::filesystem::remove(file);
}

} // namespace
} // namespace game::test
