#include "meta_fixture.h"

#include "game/meta/real_time_timer.h"
#include "game/saving/save_system.h"

#include "engine/core/time.h"

namespace game::test {
namespace {

constexpr int64_t SECOND = engine::Time::TICKS_PER_SECOND;

class RealTimeTimerTest : public MetaTest {
protected:
    void Advance(int64_t seconds) {
        engine::Time::SetWallClockTicks(engine::Time::WallClockTicks() + seconds * SECOND);
    }
};

TEST_F(RealTimeTimerTest, MissingRecordIsExpiredAndAResetStartsAPeriodThatIsSaved) {
    RealTimeTimer timer("Timer", 60);
    EXPECT_TRUE(timer.IsTimeOut());
    timer.ResetTimerToNow();
    EXPECT_EQ(SaveSystem::Load<RealTimeTimer::SaveData>("Timer", {}).DataForSerializable,
              engine::Time::WallClockTicks());
    Advance(60);
    EXPECT_FALSE(timer.IsTimeOut()); // expired only once more than the period has passed
    EXPECT_EQ(timer.RemainingTime().count(), 0);
    Advance(1);
    // A second timer on the key, as after a restart, reads the same period.
    RealTimeTimer restarted("Timer", 60);
    EXPECT_TRUE(restarted.IsTimeOut());
    EXPECT_EQ(restarted.RemainingTime().count(), -SECOND);
}

TEST_F(RealTimeTimerTest, ClockSetBackWaitsAtMostOnePeriodFromThen) {
    RealTimeTimer timer("Timer", 3600);
    timer.ResetTimerToNow();
    Advance(-30 * 86400); // a month back
    EXPECT_FALSE(timer.IsTimeOut());
    EXPECT_EQ(timer.RemainingTime().count(), 3600 * SECOND);
    Advance(3601);
    EXPECT_TRUE(timer.IsTimeOut());
}

} // namespace
} // namespace game::test
