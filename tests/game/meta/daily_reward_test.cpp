#include "meta_fixture.h"

#include "game/meta/daily_reward.h"
#include "game/meta/shop_item.h"
#include "game/saving/save_system.h"

#include "engine/core/time.h"

namespace game::test {
namespace {

constexpr int64_t DAY = 86400;

// Days pay 10, 20, 30 coins; the track's first step is where a cycle starts.
std::string DailyItem(bool looped) {
    std::string json = std::string(R"({"IsUpgradable": true, "IsLoopedUpgrades": )") +
                       (looped ? "true" : "false") +
                       R"(, "Upgrades": [{"_reward": {"$type": "RewardUpgrade"}})";
    for (int day = 1; day <= 3; ++day)
        json +=
            R"(, {"_reward": {"$type": "RewardUpgrade", "Reward": {"$type": "CurrencyReward", "Сurrency": "Resources/Currencies/Coins.json", "Count": )" +
            std::to_string(10 * day) + "}}}";
    return json + R"(], "Products": [{}, {}, {}]})";
}

class DailyRewardTest : public MetaTest {
protected:
    explicit DailyRewardTest(bool looped = true) {
        AddAsset<ShopItem>("Resources/Shop/Daily.json", DailyItem(looped));
        AddAsset<StickyFactorConfig>("Resources/Configs/StickyFactorConfig.json",
                                     R"({"Rewards": "Resources/Shop/Daily.json"})");
    }

    void Advance(int64_t seconds) {
        engine::Time::SetWallClockTicks(engine::Time::WallClockTicks() +
                                        seconds * engine::Time::TICKS_PER_SECOND);
    }
    // What the player can take now, as the start popup asks.
    bool Collect() { return DailyReward::CanShow() && DailyReward::EarnReward(); }
    // A new run: the cached flag and timer are gone, the store stays.
    void Restart() { DailyReward::ResetForTests(); }

    Currency& coins = AddCurrency("Coins", 0);
};

TEST_F(DailyRewardTest, OnceAPeriodPaysTheNextDayAndCountsTheDays) {
    EXPECT_TRUE(Collect());
    EXPECT_EQ(coins.Count(), 10);
    EXPECT_EQ(SaveSystem::Load<int32_t>("Meta.Daily.CanTake", -1), 0);
    EXPECT_EQ(DailyReward::EarnedCount(), 1);
    EXPECT_FALSE(Collect()); // the same day
    Advance(DAY / 2);
    Restart();
    EXPECT_FALSE(Collect()); // after a restart within the period
    EXPECT_EQ(coins.Count(), 10);
    Advance(DAY / 2 + 1);
    EXPECT_TRUE(Collect());
    EXPECT_EQ(coins.Count(), 30);
    EXPECT_EQ(DailyReward::EarnedCount(), 2);
}

TEST_F(DailyRewardTest, LoopedSequenceStartsAgainAfterItsLastDay) {
    std::vector<int32_t> counts;
    for (int day = 0; day < 4; ++day) {
        EXPECT_TRUE(Collect());
        counts.push_back(DailyReward::EarnedCount());
        Advance(DAY + 1);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3, 1}));
    EXPECT_EQ(coins.Count(), 10 + 20 + 30 + 10);
}

TEST_F(DailyRewardTest, ClockSetBackGrantsNothingAndLocksOutForAtMostOnePeriod) {
    EXPECT_TRUE(Collect());
    Advance(DAY + 1);
    EXPECT_TRUE(Collect()); // day 2, its period started when it became available
    Advance(-3 * DAY);      // back before both
    EXPECT_FALSE(Collect());
    EXPECT_EQ(coins.Count(), 30);
    Advance(DAY + 1); // one period after the clock went back
    EXPECT_TRUE(Collect());
    EXPECT_EQ(coins.Count(), 60);
}

class DailyRewardEndTest : public DailyRewardTest {
protected:
    DailyRewardEndTest() : DailyRewardTest(false) {}
};

TEST_F(DailyRewardEndTest, TrackThatDoesNotLoopPaysItsLastDayOnAndRestartsTheCount) {
    for (int day = 0; day < 3; ++day) {
        EXPECT_TRUE(Collect());
        Advance(DAY + 1);
    }
    EXPECT_EQ(coins.Count(), 60);
    EXPECT_TRUE(Collect()); // the count reached the track's length: the last day again
    EXPECT_EQ(coins.Count(), 90);
    EXPECT_EQ(DailyReward::EarnedCount(), 4);
    Advance(DAY + 1);
    DailyReward::RequestToResetBlocker();
    EXPECT_EQ(DailyReward::EarnedCount(), 0);
}

} // namespace
} // namespace game::test
