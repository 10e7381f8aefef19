/*
 * Checks the life of quests: sections hand them out from a pool once per period, variables move
 * their progress, and they end by a claimed reward, a time limit or a new period. Held quests live
 * in the static QuestManager and are mirrored in the store as "Quests.Count" and "Quests.<index>",
 * so Restart drops the memory and the next access loads them again. Real-time limits follow the
 * wall clock, which Advance moves, while in-game limits grow only by the seconds passed to Tick.
 * An expired limit takes effect at a Tick, not when the clock moves.
 */
#include "meta_fixture.h"

#include "game/meta/quest_manager.h"
#include "game/meta/variable_tracker.h"
#include "game/saving/save_system.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

#include <set>

namespace game::test {
namespace {

constexpr int64_t DAY = 86400;

// The lifetime is pasted into the JSON as it is, so it must be a complete object with its own
// "$type". The reward's key "Сurrency" starts with a Cyrillic letter and must keep it.
std::string KillQuest(int target, const std::string& lifetime = R"({"$type": "Infinity"})") {
    return R"({"HeaderName": "Kill", "AttachedVariable": {"Key": "Enemy Kills"},
               "CompletionType": {"$type": "GetScore", "_targetScore": )" +
           std::to_string(target) + R"(},
               "Reward": {"$type": "CurrencyReward", "Сurrency": "Resources/Currencies/Coins.json", "Count": 25},
               "LifeTime": )" +
           lifetime + "}";
}

// A daily pool of five kill quests (D0..D4) of which three are handed out a day, and a weekly
// pool of one.
class QuestsTest : public MetaTest {
protected:
    QuestsTest() {
        // A fixed seed makes the random choice from the pool the same on each run. The targets of
        // D0 to D4 are 10, 20, 30, 40 and 50 kills.
        engine::Random::SetSeed(3);
        for (int i = 0; i < 5; ++i) AddQuest("D" + std::to_string(i), KillQuest(10 * (i + 1)));
        AddQuest("W0", KillQuest(100));
        AddAsset<QuestsConfig>("Resources/Configs/QuestsConfig.json", R"({
            "DailyQuests": {"Quests": ["Resources/Quests/D0.json", "Resources/Quests/D1.json", "Resources/Quests/D2.json",
                                       "Resources/Quests/D3.json", "Resources/Quests/D4.json"],
                            "RefusedTimeSeconds": 86400, "AddedQuestCount": 3},
            "WeeklyQuests": {"Quests": ["Resources/Quests/W0.json"], "RefusedTimeSeconds": 604800, "AddedQuestCount": 1}})");
    }
    Quest& AddQuest(const std::string& name, const std::string& json) {
        return AddAsset<Quest>("Resources/Quests/" + name + ".json", json);
    }
    const QuestsConfig::QuestsTypeInfo& Daily() { return QuestsConfig::Instance()->DailyQuests; }
    // What the daily section does when the quests popup shows it.
    bool OpenDaily() {
        // The timer is a new object at each opening; what carries the period over from one opening
        // to the next is the moment saved under its key.
        RealTimeTimer timer("Meta.QuestsRefushTime.Daily", Daily().RefusedTimeSeconds);
        return QuestManager::RequestToResetQuests(timer, Daily());
    }
    // Names come in list order, which is also the order of the saved indices. After a Restart this
    // call is enough to load the list.
    std::vector<std::string> Held() {
        std::vector<std::string> names;
        for (auto& record : QuestManager::QuestsData()) names.push_back(record.ScriptableName);
        return names;
    }
    void Advance(int64_t seconds) {
        engine::Time::SetWallClockTicks(engine::Time::WallClockTicks() +
                                        seconds * engine::Time::TICKS_PER_SECOND);
    }
    // A new run: held quests are read again from the store.
    void Restart() { QuestManager::ResetForTests(); }

    Currency& coins = AddCurrency("Coins", 0);
};

TEST_F(QuestsTest, SectionHandsOutDistinctQuestsOncePerPeriodAndSavesThem) {
    EXPECT_TRUE(OpenDaily());
    auto first = Held();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);
    EXPECT_TRUE(SaveSystem::HasKey("Meta.QuestsRefushTime.Daily"));
    EXPECT_EQ(SaveSystem::Load<int32_t>("Quests.Count", 0), 3);
    // Indices start at 0, so "Quests.2" is the last of the three.
    EXPECT_EQ(SaveSystem::Load<QuestData>("Quests.2", {}).ScriptableName, first[2]);

    Advance(DAY / 2);
    Restart();
    EXPECT_FALSE(OpenDaily());
    EXPECT_EQ(Held(), first);

    // The period ran out while the game was closed.
    Advance(DAY);
    // A day and a half has now passed since the hand-out, more than the 86400 seconds of the
    // period.
    Restart();
    EXPECT_TRUE(OpenDaily());
    // The new quests take the place of the old three; adding them would have made six.
    EXPECT_EQ(Held().size(), 3u);
    EXPECT_EQ(SaveSystem::Load<int32_t>("Quests.Count", 0), 3);
}

TEST_F(QuestsTest, NewPeriodReplacesOnlyItsOwnSectionsQuests) {
    RealTimeTimer weekly("Meta.QuestsRefushTime.Weekly", 604800);
    QuestManager::RequestToResetQuests(weekly, QuestsConfig::Instance()->WeeklyQuests);
    OpenDaily();
    Advance(DAY + 1);
    OpenDaily();
    auto held = Held();
    EXPECT_EQ(std::count(held.begin(), held.end(), "W0"), 1);
    // The one weekly quest stays, since its period of 604800 seconds is seven days, and three new
    // daily quests stand beside it.
    EXPECT_EQ(held.size(), 4u);
}

// The weekly pool holds one quest and one is asked for, so even an equal size warns. The expected
// text is Russian and says that the quest array is smaller than the number of quests to add; it
// must match the logged message letter for letter.
TEST_F(QuestsTest, PoolNoLargerThanTheCountIsHandedOutWholeWithAWarning) {
    engine::LogCapture log;
    RealTimeTimer weekly("Meta.QuestsRefushTime.Weekly", 604800);
    QuestManager::RequestToResetQuests(weekly, QuestsConfig::Instance()->WeeklyQuests);
    EXPECT_EQ(Held(), (std::vector<std::string>{"W0"}));
    EXPECT_TRUE(log.Contains("массив квестов меньше чем количество добавляемых квестов"));
}

struct MeasureCase {
    const char* name;
    const char* completion;
    // The variable's updates before the hand-out and after it, as new current values.
    std::vector<int32_t> before, after;
    // Expected share of the target, where 1 means done.
    float progress;
};

class QuestMeasureTest : public QuestsTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(QuestMeasureTest, ProgressCountsFromTheHandOut) {
    const MeasureCase& c = GetParam();
    for (int32_t v : c.before) VariableTracker::UpdateValue("Score", v);
    Quest& quest = AddQuest(
        "Measured", std::string(R"({"AttachedVariable": {"Key": "Score"}, "CompletionType": )") +
                        c.completion + "}");
    // The quest takes its snapshot of the variable here, so the earlier updates form the baseline
    // and only the later ones can add to a relative measure.
    QuestManager::GiveQuest(&quest);
    for (int32_t v : c.after) VariableTracker::UpdateValue("Score", v);
    EXPECT_FLOAT_EQ(QuestManager::QuestsData().back().Progress(), c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Measures, QuestMeasureTest,
    ::testing::Values(
        // added 40 at hand-out, target 100: done when the added total reaches 140
        MeasureCase{
            "Gained", R"({"$type": "GetScore", "_targetScore": 100})", {40}, {90, 140}, 1.f},
        MeasureCase{
            "GainedPart", R"({"$type": "GetScore", "_targetScore": 100})", {40}, {90}, 0.5f},
        MeasureCase{"Lost",
                    R"({"$type": "GetScore", "IsPositiveOrNegative": false, "_targetScore": 10})",
                    {50},
                    {45, 60, 55},
                    1.f},
        // maximum 25 at hand-out, attached, target 10: done at 35
        MeasureCase{"MaxAttached",
                    R"({"$type": "MaxScore", "_targetScore": 10, "_isAttachedToStartScore": true})",
                    {25},
                    {30},
                    0.5f},
        MeasureCase{"MaxAttachedDone",
                    R"({"$type": "MaxScore", "_targetScore": 10, "_isAttachedToStartScore": true})",
                    {25},
                    {35},
                    1.f},
        MeasureCase{
            "MaxAbsolute", R"({"$type": "MaxScore", "_targetScore": 50})", {25}, {30, 10}, 0.6f}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(QuestsTest, CompletedQuestPaysOnceAndIsRemoved) {
    QuestManager::GiveQuest(&AddQuest("Kills", KillQuest(3)));
    VariableTracker::AddValue("Enemy Kills", 2);
    // Two kills of three: the claim is refused, pays nothing and leaves the quest in the list.
    EXPECT_FALSE(QuestManager::EarnReward(QuestManager::QuestsData().back()));
    EXPECT_EQ(coins.Count(), 0);
    VariableTracker::AddValue("Enemy Kills", 1);
    EXPECT_TRUE(QuestManager::QuestsData().back().IsCompleted());
    // A successful claim removes the very record passed in, so a reference to it must not be used
    // afterwards.
    EXPECT_TRUE(QuestManager::EarnReward(QuestManager::QuestsData().back()));
    EXPECT_EQ(coins.Count(), 25);
    EXPECT_TRUE(QuestManager::QuestsData().empty());
    // The default of -1 tells a missing entry from a saved count of 0.
    EXPECT_EQ(SaveSystem::Load<int32_t>("Quests.Count", -1), 0);
}

TEST_F(QuestsTest, ExpiredTimeLimitsDropExactlyTheirQuests) {
    QuestManager::GiveQuest(
        &AddQuest("Minute", KillQuest(5, R"({"$type": "RealTime", "Seconds": 60})")));
    QuestManager::GiveQuest(&AddQuest("Forever", KillQuest(5)));
    QuestManager::GiveQuest(
        &AddQuest("Minute2", KillQuest(5, R"({"$type": "RealTime", "Seconds": 60})")));
    QuestManager::GiveQuest(
        &AddQuest("Hour", KillQuest(5, R"({"$type": "RealTime", "Seconds": 3600})")));
    // One second short of the minute, so the tick drops nothing and the first quest has exactly
    // one second left.
    Advance(59);
    QuestManager::Tick(0.9f);
    EXPECT_EQ(Held().size(), 4u);
    int64_t left = 0;
    EXPECT_TRUE(QuestManager::QuestsData()[0].TryGetRemainingTime(left));
    EXPECT_EQ(left, engine::Time::TICKS_PER_SECOND);
    EXPECT_FALSE(QuestManager::QuestsData()[1].TryGetRemainingTime(left));

    Advance(2);
    Restart(); // the limits also count while the game is closed
    std::vector<std::string> timedOut;
    QuestManager::CompletionTimeOut.Subscribe(
        [&](const QuestData& q, int32_t) { timedOut.push_back(q.ScriptableName); });
    // 61 seconds have passed. The expired quests sit at indices 0 and 2 with a lasting one between
    // them, so removal must neither skip an entry nor disturb the order of the rest.
    QuestManager::Tick(0.9f);
    EXPECT_EQ(timedOut, (std::vector<std::string>{"Minute", "Minute2"}));
    EXPECT_EQ(Held(), (std::vector<std::string>{"Forever", "Hour"}));
    EXPECT_EQ(SaveSystem::Load<int32_t>("Quests.Count", -1), 2);
}

TEST_F(QuestsTest, ClockSetBackDoesNotExpireATimeLimit) {
    QuestManager::GiveQuest(
        &AddQuest("Minute", KillQuest(5, R"({"$type": "RealTime", "Seconds": 60})")));
    // The clock now stands before the quest's start, which must not be taken for a limit that has
    // run out.
    Advance(-DAY);
    QuestManager::Tick(0.9f);
    EXPECT_EQ(Held().size(), 1u);
}

TEST_F(QuestsTest, InGameTimeCountsWholeSecondsOfTicks) {
    QuestManager::GiveQuest(
        &AddQuest("Run", KillQuest(5, R"({"$type": "InGameTime", "Seconds": 2})")));
    // Two ticks make 1.8 seconds, still under the limit of 2.
    for (int i = 0; i < 2; ++i) QuestManager::Tick(0.9f);
    EXPECT_EQ(Held().size(), 1u);
    QuestManager::Tick(0.9f); // 2.7 s
    EXPECT_TRUE(Held().empty());
}

// A tick that changes nothing leaves the store alone (the quests tick runs every 0.9 s); one that
// advances a counted limit saves it, and the first tick after loading writes the list.
TEST_F(QuestsTest, TickSavesOnlyWhatChanged) {
    QuestManager::GiveQuest(&AddQuest("Forever", KillQuest(5)));
    // The first tick of a run writes the list, so it has to happen before the marker is set.
    QuestManager::Tick(0.9f);
    SaveSystem::Save<int32_t>("Quests.Count", 7); // marks whether the next tick writes
    QuestManager::Tick(0.9f);
    EXPECT_EQ(SaveSystem::Load<int32_t>("Quests.Count", -1), 7);

    QuestManager::GiveQuest(
        &AddQuest("Run", KillQuest(5, R"({"$type": "InGameTime", "Seconds": 60})")));
    // The marker goes in after the quest is given, so that only the tick below can replace it.
    SaveSystem::Save<int32_t>("Quests.Count", 7);
    QuestManager::Tick(1.0f); // a whole second of in-game time
    // The count returns from the marker 7 to the real 2, which shows that the tick wrote the list.
    EXPECT_EQ(SaveSystem::Load<int32_t>("Quests.Count", -1), 2);
    EXPECT_EQ(SaveSystem::Load<QuestData>("Quests.1", {}).Time, QuestManager::QuestsData()[1].Time);

    SaveSystem::DeleteAll();
    Restart();
    QuestManager::Tick(0); // nothing held or advanced, but the first tick of a run writes the list
    EXPECT_EQ(SaveSystem::Load<int32_t>("Quests.Count", -1), 0);
}

TEST_F(QuestsTest, GivingNoQuestFails) {
    try {
        QuestManager::GiveQuest(nullptr);
        // Reached only if no exception was thrown, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "quest is null");
    }
    EXPECT_TRUE(Held().empty());
}

// A saved quest whose snapshot no measure can read (a Type that is neither Int nor Float) is
// dropped at load with an error; the others load and tick.
TEST_F(QuestsTest, SavedQuestWithABrokenSnapshotIsDropped) {
    engine::Prefs::SetInt("Quests.Count", 2);
    engine::Prefs::SetString("Quests.0", R"({"ScriptableName":"D0","StartData":{"Type":7}})");
    engine::Prefs::SetString("Quests.1", R"({"ScriptableName":"D1","StartData":{"Type":0}})");
    // The capture has to exist before Held, because that first access loads the saved quests and
    // logs the error.
    engine::LogCapture log;
    EXPECT_EQ(Held(), (std::vector<std::string>{"D1"}));
    EXPECT_TRUE(log.Contains("Quests.0"));
    QuestManager::Tick(0.9f);
    // D1 has moved up to index 0, and with no kills recorded its progress is 0.
    EXPECT_FLOAT_EQ(QuestManager::QuestsData()[0].Progress(), 0.f);
}

} // namespace
} // namespace game::test
