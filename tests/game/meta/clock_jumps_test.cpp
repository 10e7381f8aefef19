// The wall clock jumping under the real-time timers (the daily reward, the quest periods and a
// quest's real-time limit): forwards by years, back by days, to the Unix epoch, to year 1 and to
// year 9999, and damaged saved moments. After every jump the player takes what is offered; no
// reward is granted twice in one period, nothing waits longer than one period from the jump,
// and one period later the next reward comes.
#include "meta_fixture.h"

#include "game/meta/daily_reward.h"
#include "game/meta/meta_commands.h"
#include "game/meta/quest_manager.h"
#include "game/meta/shop_item.h"
#include "game/saving/save_system.h"

#include "engine/console/console.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace game::test {
namespace {

using engine::Time;

constexpr int64_t DAY = 86400;
constexpr int64_t YEAR = 365 * DAY;
constexpr int64_t SECOND = Time::TICKS_PER_SECOND;

// One change of the clock (or of a saved moment) between two looks of the player.
struct Jump {
    enum Kind { By, To, SavedTimer } kind;
    int64_t value; // seconds for By, ticks otherwise
};
Jump By(int64_t seconds) { return {Jump::By, seconds}; }
Jump To(int64_t ticks) { return {Jump::To, ticks}; }
Jump SavedTimer(int64_t ticks) { return {Jump::SavedTimer, ticks}; }

struct ClockCase {
    const char* name;
    std::vector<Jump> jumps;
    int dailyRewards; // taken over the whole case, the first look included
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

const int64_t INT64_LOW = std::numeric_limits<int64_t>::min();
const int64_t INT64_HIGH = std::numeric_limits<int64_t>::max();

const ClockCase CASES[] = {
    {"ForwardTenYears", {By(10 * YEAR)}, 2},
    {"ForwardYearsAndBackAgain", {By(5 * YEAR), By(-5 * YEAR)}, 2},
    {"BackThreeDays", {By(-3 * DAY)}, 1},
    {"BackAMonthThenAheadDay", {By(-30 * DAY), By(DAY / 2), By(DAY / 2)}, 1},
    {"BackAndForthWithinAPeriod", {By(-DAY), By(DAY), By(-DAY), By(DAY), By(-DAY), By(DAY)}, 1},
    {"ADayAndASecondThreeTimes", {By(DAY + 1), By(DAY + 1), By(DAY + 1)}, 4},
    {"ToTheUnixEpoch", {To(Time::UNIX_EPOCH_TICKS)}, 1},
    {"ToYearOne", {To(0)}, 1},
    {"ToYear9999", {To(Time::MAX_WALL_TICKS)}, 2},
    {"ToYear9999AndBackToYearOne", {To(Time::MAX_WALL_TICKS), To(0)}, 2},
    {"SavedMomentFarInThePast", {SavedTimer(INT64_LOW)}, 2},
    {"SavedMomentFarInTheFuture", {SavedTimer(INT64_HIGH)}, 1},
};

// The daily reward of one coin a day, a daily quest section of one quest with a one-hour
// real-time limit.
class ClockJumpTest : public MetaTest, public ::testing::WithParamInterface<ClockCase> {
protected:
    ClockJumpTest() {
        engine::Random::SetSeed(1);
        AddAsset<ShopItem>("Resources/Shop/Daily.json", R"({"IsUpgradable": true,
            "IsLoopedUpgrades": true, "Upgrades": [{"_reward": {"$type": "RewardUpgrade"}},
              {"_reward": {"$type": "RewardUpgrade", "Reward": {"$type": "CurrencyReward",
                "Сurrency": "Resources/Currencies/Coins.json", "Count": 1}}}],
            "Products": [{}]})");
        AddAsset<StickyFactorConfig>("Resources/Configs/StickyFactorConfig.json",
                                     R"({"Rewards": "Resources/Shop/Daily.json"})");
        AddAsset<Quest>("Resources/Quests/Hour.json", R"({"AttachedVariable": {"Key": "Kills"},
            "CompletionType": {"$type": "GetScore", "_targetScore": 5},
            "LifeTime": {"$type": "RealTime", "Seconds": 3600}})");
        AddAsset<QuestsConfig>("Resources/Configs/QuestsConfig.json", R"({
            "DailyQuests": {"Quests": ["Resources/Quests/Hour.json"], "RefusedTimeSeconds": 86400,
                            "AddedQuestCount": 1}})");
    }

    void Apply(const Jump& jump) {
        if (jump.kind == Jump::By)
            Time::SetWallClockTicks(Time::WallClockTicks() + jump.value * SECOND);
        else if (jump.kind == Jump::To)
            Time::SetWallClockTicks(jump.value);
        else
            SaveSystem::Save(DailyReward::PREFS_TIMER_KEY, RealTimeTimer::SaveData{jump.value});
    }

    // What the player does at every look: opens the start popup (the daily reward, once if
    // offered, and a second try that must be refused) and the quests popup, and plays a second.
    void Look() {
        if (DailyReward::CanShow()) {
            EXPECT_TRUE(DailyReward::EarnReward());
            ++taken;
        }
        EXPECT_FALSE(DailyReward::CanShow()) << "offered twice in one period";
        RealTimeTimer section("Meta.QuestsRefushTime.Daily", 86400);
        QuestManager::RequestToResetQuests(section, QuestsConfig::Instance()->DailyQuests);
        QuestManager::Tick(1.f);
        EXPECT_LE(QuestManager::QuestsData().size(), 1u) << "a section handed out twice";
        EXPECT_LE(section.RemainingTime().count(), DAY * SECOND) << "quests locked out";
        for (const QuestData& quest : QuestManager::QuestsData()) {
            int64_t left = 0;
            ASSERT_TRUE(quest.TryGetRemainingTime(left));
            EXPECT_LE(left, 3600 * SECOND) << "a time limit longer than its length";
        }
        EXPECT_LE(DailyReward::RemainingTime().count(), DAY * SECOND) << "daily locked out";
    }

    int taken = 0;
    Currency& coins = AddCurrency("Coins", 0);
};

TEST_P(ClockJumpTest, NothingTwiceInAPeriodAndNoWaitLongerThanOne) {
    Look();
    for (const Jump& jump : GetParam().jumps) {
        Apply(jump);
        Look();
        QuestManager::ResetForTests(); // and the game restarts: everything is read again
        DailyReward::ResetForTests();
        Look();
    }
    EXPECT_EQ(taken, GetParam().dailyRewards);
    EXPECT_EQ(coins.Count(), taken);

    // One period on from wherever the clock is, the next reward and new quests come.
    if (Time::WallClockTicks() > Time::MAX_WALL_TICKS - DAY * SECOND) return; // nowhere to go
    Apply(By(DAY + 1));
    EXPECT_TRUE(DailyReward::CanShow());
    RealTimeTimer section("Meta.QuestsRefushTime.Daily", 86400);
    EXPECT_TRUE(QuestManager::RequestToResetQuests(section, QuestsConfig::Instance()->DailyQuests));
}

INSTANTIATE_TEST_SUITE_P(Jumps, ClockJumpTest, ::testing::ValuesIn(CASES),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The console's jump keeps the clock within the times a saved record can hold.
class TimeAdvanceTest : public MetaTest {
protected:
    TimeAdvanceTest() {
        engine::Console::ResetForTests();
        RegisterMetaCommands();
    }
    ~TimeAdvanceTest() override { engine::Console::ResetForTests(); }
};

TEST_F(TimeAdvanceTest, JumpsOutsideYearOneToYear9999AreRefusedAndLeaveTheClock) {
    const int64_t start = Time::WallClockTicks();
    engine::LogCapture log;
    for (const char* jump : {"time.advance 1e30", "time.advance -1e12", "time.advance 1e300"}) {
        EXPECT_FALSE(engine::Console::Execute(jump)) << jump;
        EXPECT_EQ(Time::WallClockTicks(), start) << jump;
    }
    EXPECT_TRUE(log.Contains("outside year 1 to year 9999"));
    EXPECT_TRUE(engine::Console::Execute("time.advance 315360000")); // ten years on
    EXPECT_EQ(Time::WallClockTicks(), start + 10 * YEAR * SECOND);
}

} // namespace
} // namespace game::test
