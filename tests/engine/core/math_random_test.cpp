/*
 * Checks rotations, smoothing, transform parenting, seeded random draws and the virtual clock
 * against values worked out by hand. Vectors are compared component by component within a
 * tolerance, since rotations leave small rounding errors. The Transform and Time tests each create
 * a World of their own, while the random tests set the seed first so that their draws repeat.
 */
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerRoundTripsAndYawTurnsForwardTowardsRight) {
    // The angles lie within 0 to 360 and come back in that form: 270 must not return as -90,
    // though both mean the same turn.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 350), Vec3(300, 100, 5)})
        ExpectNear(math::EulerAngles(math::Euler(e)), e, 1e-2f);
    ExpectNear(math::Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
    EXPECT_NEAR(math::Heading(Vec3(1, 0, 0)), 90.f, 1e-4f);
    EXPECT_NEAR(math::Heading(Vec3(0, 0, -1)), 180.f, 1e-4f);
    EXPECT_NEAR(math::Heading(Vec3(-1, 0, 0)), 270.f, 1e-4f);
}

TEST(Math, LookRotationPointsForwardAlongDirection) {
    Vec3 d = glm::normalize(Vec3(1, 2, -3));
    ExpectNear(math::LookRotation(d) * Vec3(0, 0, 1), d);
}

TEST(Math, SmoothDampReachesTargetWithoutOvershoot) {
    // SmoothDamp takes the velocity by reference and carries it from call to call, so v has to
    // live outside the loop.
    float v = 0, x = 0;
    float maxSeen = 0;
    // 300 steps of 1/60 s make 5 s, many times the smoothing time of 0.3 s.
    for (int i = 0; i < 300; ++i) {
        x = math::SmoothDamp(x, 10.f, v, 0.3f, 1.f / 60);
        maxSeen = std::max(maxSeen, x);
    }
    EXPECT_NEAR(x, 10.f, 1e-3f);
    EXPECT_LE(maxSeen, 10.f);
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = world.CreateObject("child");
    child->transform().SetPosition({10, 0, 2});
    // True keeps the world placement. The child lies 2 along world z from the parent; the yaw of
    // 90 turns that into local -x, and the scale of 2 halves it, giving (-1, 0, 0).
    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().Position(), {10, 0, 2});
    ExpectNear(child->transform().LocalPosition(), {-1, 0, 0});
    GameObject* other = world.CreateObject("other");
    other->transform().SetLocalPosition({0, 0, 1});
    // False keeps the local placement. Local (0, 0, 1) is doubled and turned to (2, 0, 0), then
    // moved by the parent's position to (12, 0, 0).
    other->transform().SetParent(&parent->transform(), false);
    ExpectNear(other->transform().Position(), {12, 0, 0});
    parent->transform().SetPosition({0, 0, 0});
    ExpectNear(other->transform().Position(), {2, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({2, 0, 0}), {0, 0, 1});
}

TEST(Random, IntegerDrawExcludesUpperBoundFloatDrawIncludesBoth) {
    Random::SetSeed(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawMin);
    // Equal bounds leave no integer below the upper one, so the bound itself is returned.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
}

TEST(Random, SameSeedSameSequence) {
    Random::SetSeed(42);
    int a = Random::Range(0, 1000000);
    Random::SetSeed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

// The clock follows simulated time, so two seconds of frames advance it by exactly that many
// ticks, however fast the test runs.
TEST(Time, VirtualWallClockAdvancesWithFramesAndCanBeSet) {
    World world;
    int64_t start = Time::WallClockTicks();
    world.RunSeconds(2);
    EXPECT_EQ(Time::WallClockTicks() - start, 2 * Time::TICKS_PER_SECOND);
    Time::SetWallClockTicks(1000);
    EXPECT_EQ(Time::WallClockTicks(), 1000);
}

} // namespace
