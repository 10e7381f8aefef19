/*
 * Checks how a movement turns elapsed time into a position and how the object pool hands out and
 * takes back objects. Init fixes the duration from distance and speed, then each NextPosition call
 * adds to the progress and evaluates the curve towards the target it is given at that moment.
 */
#include "game/merge/movement_types.h"
#include "game/merge/object_pool.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// 20 units at speed 10 take 2 seconds, so progress grows by 0.5 per second. The second call would
// bring it to 0.5 + 0.75 = 1.25, which is capped at 1, and the curve then ends on the current
// target.
TEST(MovementType, ProgressReachesOneAfterDistanceOverSpeedWhateverTheTargetDoes) {
    game::BezierMovement m(Vec3(0, 5, 0), Vec3(0, 5, 0));
    m.Speed = 10;
    m.Init(Vec3(0), Vec3(20, 0, 0));
    EXPECT_FLOAT_EQ(m.Distance, 20);
    EXPECT_FLOAT_EQ(m.StepScale, 0.5f);
    m.NextPosition(Vec3(40, 0, 0), 1.f); // the target ran away: progress does not care
    EXPECT_FLOAT_EQ(m.Progress, 0.5f);
    const Vec3 end = m.NextPosition(Vec3(40, 0, 0), 1.5f);
    EXPECT_FLOAT_EQ(m.Progress, 1.f);
    ExpectNear(end, Vec3(40, 0, 0));
}

// One second at speed 1 is half of the distance 2. That gives x = (0 + 0 + 6 + 2) / 8 = 1 and y =
// (0 + 12 + 12 + 0) / 8 = 3.
TEST(MovementType, BezierUsesTheOffsetsAsInnerControlPoints) {
    game::BezierMovement m(Vec3(0, 4, 0), Vec3(0, 4, 0));
    m.Speed = 1;
    m.Init(Vec3(0), Vec3(2, 0, 0));
    // t = 0.5: (P1 + 3 P2 + 3 P3 + P4) / 8 with P2 = (0,4,0), P3 = (2,4,0), P4 = (2,0,0).
    ExpectNear(m.NextPosition(Vec3(2, 0, 0), 1.f), Vec3(1, 3, 0));
}

// Speed over distance has no finite value here, so even a step of zero seconds must finish the
// move.
TEST(MovementType, AMoveOfNoLengthEndsAtOnce) {
    game::BezierMovement m(Vec3(1), Vec3(1));
    m.Init(Vec3(3), Vec3(3));
    ExpectNear(m.NextPosition(Vec3(3), 0.f), Vec3(3));
    EXPECT_FLOAT_EQ(m.Progress, 1.f);
}

TEST(MovementType, ParabolaArcScalesWithTheDistance) {
    game::ParabolaMovement m(0.5f);
    m.Speed = 4;
    m.Init(Vec3(0), Vec3(4, 0, 0));
    // Halfway the arc is at its top: arc height x distance.
    ExpectNear(m.NextPosition(Vec3(4, 0, 0), 0.5f), Vec3(2, 2, 0));
    ExpectNear(m.NextPosition(Vec3(4, 0, 0), 0.5f), Vec3(4, 0, 0));
    m.SetArcHeight(1);
    // Init also resets the progress, which the previous move left at 1.
    m.Init(Vec3(0), Vec3(4, 0, 0));
    ExpectNear(m.NextPosition(Vec3(4, 0, 0), 0.5f), Vec3(2, 4, 0));
}

TEST(ObjectPool, ReusesIdleObjectsMakesNewOnesWhenAllAreOutAndIgnoresSecondReturns) {
    game::ObjectPool<int> pool;
    int made = 0;
    pool.Initialize(2, [&] { return std::make_unique<int>(made++); });
    EXPECT_EQ(made, 2);
    int* a = pool.Get();
    int* b = pool.Get();
    int* c = pool.Get(); // none idle: a new one
    EXPECT_EQ(made, 3);
    EXPECT_NE(a, b);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    pool.Return(b);
    pool.Return(b);
    int stranger = 0;
    pool.Return(&stranger);
    // Three objects were out and `b` came back once. The repeated return and the foreign pointer
    // change neither count.
    EXPECT_EQ(pool.IdleCount(), 1u);
    EXPECT_EQ(pool.HandedOutCount(), 2u);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(made, 3);
}

} // namespace
