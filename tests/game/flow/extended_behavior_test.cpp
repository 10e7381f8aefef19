/*
 * Checks when delayed and conditional calls of a behaviour run, by counting them in calls while
 * the world is stepped by hand. A timed call follows scaled game time, whereas a condition is
 * tested at once and then again as frames pass. Both end with the object that asked for them.
 */
#include "game/base/extended_behavior.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Delayed : ExtendedBehavior {};

class ExtendedBehaviorTest : public ::testing::Test {
protected:
    engine::World world;
    Delayed* host = world.CreateObject("Host")->AddComponent<Delayed>();
    int calls = 0;
};

TEST_F(ExtendedBehaviorTest, InvokeAtTimeZeroRunsOnALaterFrame) {
    host->InvokeAtTime(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    world.Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(ExtendedBehaviorTest, InvokeAtTimeWaitsScaledTimeAndStandsStillWhilePaused) {
    host->InvokeAtTime(0.5f, [&] { ++calls; });
    // At scale 0 the two seconds run here add nothing to the 0.5 second delay.
    engine::Time::SetTimeScale(0);
    world.RunSeconds(2);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1);
    world.RunSeconds(0.4);
    EXPECT_EQ(calls, 0);
    // Scaled time reaches about 0.55 seconds, past the delay of 0.5; after the previous step it
    // was only about 0.4.
    world.RunSeconds(0.15);
    EXPECT_EQ(calls, 1);
}

TEST_F(ExtendedBehaviorTest, InvokeAtConditionAlreadyTrueCallsInsideTheCall) {
    auto handle = host->InvokeAtCondition([] { return true; }, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(host->IsTaskRunning(handle)); // one more frame before it ends
    world.Frame();
    EXPECT_FALSE(host->IsTaskRunning(handle));
}

TEST_F(ExtendedBehaviorTest, InvokeAtConditionCallsOnTheFirstTrueFrame) {
    bool ready = false;
    host->InvokeAtCondition([&] { return ready; }, [&] { ++calls; });
    world.RunFrames(3);
    EXPECT_EQ(calls, 0);
    ready = true;
    world.Frame();
    EXPECT_EQ(calls, 1);
    // The condition stays true, so a count still at 1 shows that the call is made once and not on
    // each true frame.
    world.RunFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ExtendedBehaviorTest, DelayedCallOfADestroyedObjectNeverRuns) {
    host->InvokeAtTime(0.1f, [&] { ++calls; });
    host->InvokeAtCondition([] { return false; }, [&] { ++calls; });
    world.Destroy(&host->gameObject());
    world.RunSeconds(1);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace game
