#include "anim_fixture.h"

#include "engine/anim/animation.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::test {
namespace {

class AnimationTest : public ::testing::Test {
protected:
    // The clips and the world are initialised before this body runs, so they can be used here.
    AnimationTest() {
        GameObject* o = world.CreateObject("Chest", nullptr, nullptr, true);
        player = o->AddComponent<Animation>();
        // Set before the object is activated, so no clip starts until a test asks for one.
        player->SetPlayAutomatically(false);
        for (auto* clip : {open.get(), shake.get(), idle.get()}) player->AddClip(clip);
        world.ActivateTree(o);
        // The curves have an empty path, which means the object itself and not a child.
        lid = &o->transform();
    }
    // Lid height: "open" rises 0 -> 1 over 0.5 s, "shake" holds 2, "idle" loops at 3.
    std::shared_ptr<AnimationClip> open =
        Clip("open", 0.5f, {},
             {Curve("", CurveProperty::Position, {{0, Vec3(0)}, {0.5f, Vec3(0, 1, 0)}})});
    // A single key holds its value for the whole 0.4 s.
    std::shared_ptr<AnimationClip> shake =
        Clip("shake", 0.4f, {}, {Curve("", CurveProperty::Position, {{0, Vec3(0, 2, 0)}})});
    std::shared_ptr<AnimationClip> idle = [] {
        auto c = Clip("idle", 0.2f, {}, {Curve("", CurveProperty::Position, {{0, Vec3(0, 3, 0)}})});
        c->SetLoop(true);
        return c;
    }();
    // Declared after the clips and so destroyed before them: the player never outlives the clips
    // it was given by raw pointer.
    World world;
    Animation* player;
    Transform* lid;
};

// Times from outside (a NaN frame length, an infinite one) and keys not yet sorted must give a
// value of the curve, never a read past its keys.
TEST(AnimationCurveTest, AnyTimeGivesAValueOfTheCurve) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve sorted =
        Curve("", CurveProperty::Position, {{0, Vec3(0)}, {0.5f, Vec3(1)}, {1, Vec3(2)}});
    AnimationCurve unsorted = Curve("", CurveProperty::Position, {{1, Vec3(2)}, {0, Vec3(0)}});
    AnimationCurve single = Curve("", CurveProperty::Position, {{0.3f, Vec3(5)}});
    for (float t : {nan, -inf, inf, -1.f, 0.f, 0.75f, 1.f, 7.f}) {
        for (const AnimationCurve* c : {&sorted, &unsorted, &single}) {
            Vec3 v = c->Evaluate(t);
            // The range 0 to 5 covers the values of all three curves.
            EXPECT_TRUE(std::isfinite(v.x) && v.x >= 0 && v.x <= 5) << "t=" << t << " x=" << v.x;
        }
    }
    // Not a number gives the first key, infinity the last.
    EXPECT_EQ(sorted.Evaluate(nan), Vec3(0));
    EXPECT_EQ(sorted.Evaluate(inf), Vec3(2));
}

// The sampler keeps its place between calls; whatever order the times come in (forward in
// frame steps, a loop's wrap, a jump back, times outside the keys) it must give Evaluate's value.
TEST(AnimationCurveTest, SampledFromACursorGivesTheCurvesValueAtAnyTime) {
    auto clip = Clip("mixed", 1.f, {},
                     {Curve("", CurveProperty::Position,
                            {{0.8f, Vec3(1, 2, 3)},
                             {0, Vec3(0)},
                             {0.3f, Vec3(-4, 1, 0)},
                             {0.3f, Vec3(2)},
                             {0.55f, Vec3(0, 5, -1)}},
                            Interpolation::Smooth),
                      Curve("", CurveProperty::Scale, {{0.1f, Vec3(1)}, {0.9f, Vec3(3)}}),
                      Curve("", CurveProperty::Rotation, {{0.5f, Vec3(10, 20, 30)}})});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> times;
    for (int f = 0; f <= 70; ++f) times.push_back(std::fmod(f / 60.f, 1.f)); // wraps at 1
    for (float t : {0.3f, 0.29f, 0.31f, 0.95f, 0.05f, 0.8f, 0.8f, -1.f, nan, 2.f, 0.56f, 0.f})
        times.push_back(t);
    for (size_t c = 0; c < clip->Curves().size(); ++c) {
        uint32_t cursor = 0;
        for (float t : times)
            EXPECT_EQ(clip->Sample(c, t, cursor), clip->Curves()[c].Evaluate(t))
                << "curve " << c << " at " << t;
    }
}

TEST_F(AnimationTest, QueuedCrossFadeStartsWhenTheCurrentClipEnds) {
    ASSERT_TRUE(player->Play("open"));
    ASSERT_TRUE(player->CrossFadeQueued("shake", 0.2f));
    // Two steps of 0.25 add up to exactly 0.5, so "open" ends on the second tick without a
    // rounding error.
    world.Tick(0.25);
    EXPECT_TRUE(player->IsPlaying("open"));
    EXPECT_NEAR(lid->LocalPosition().y, 0.5f, 1e-5f);
    world.Tick(0.25); // open ends at 1: shake starts from that held pose
    EXPECT_TRUE(player->IsPlaying("shake"));
    world.Tick(0.1); // halfway through the fade from 1 to 2
    EXPECT_NEAR(lid->LocalPosition().y, 1.5f, 1e-5f);
    // 0.3 s into "shake": the fade of 0.2 s is over, the clip of 0.4 s is not.
    world.Tick(0.2);
    EXPECT_NEAR(lid->LocalPosition().y, 2.f, 1e-5f);
    world.Tick(0.2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(lid->LocalPosition().y, 2.f, 1e-5f); // holds its last pose
}

TEST_F(AnimationTest, CrossFadeTurnsTheShortWayFromTheHeldRotation) {
    auto turn = Clip("turn", 0.4f, {}, {Curve("", CurveProperty::Rotation, {{0, Vec3(0, 10, 0)}})});
    player->AddClip(turn.get());
    lid->SetLocalEulerAngles(Vec3(0, 350, 0));
    ASSERT_TRUE(player->CrossFadeQueued("turn", 0.2f));
    world.Tick(0.1); // halfway from 350 to 10 degrees: 0, not 180
    EXPECT_LT(math::Angle(lid->LocalRotation(), math::Identity()), 0.01f);
    world.Tick(0.15);
    EXPECT_LT(math::Angle(lid->LocalRotation(), math::Euler(0, 10, 0)), 0.01f);
}

TEST_F(AnimationTest, QueueingWhileNothingPlaysStartsAtOnce) {
    // With a fade of 0 there is no blending, so the first tick already shows the full height of 2.
    ASSERT_TRUE(player->CrossFadeQueued("shake", 0));
    EXPECT_TRUE(player->IsPlaying("shake"));
    world.Tick(0.1);
    EXPECT_NEAR(lid->LocalPosition().y, 2.f, 1e-5f);
}

TEST_F(AnimationTest, ALoopingClipGivesWayAtTheEndOfItsPass) {
    player->Play("idle");
    world.Tick(0.15);
    player->CrossFadeQueued("shake", 0);
    // At 0.16 s the pass of 0.2 s is still running, so the queued clip has to wait.
    world.Tick(0.01);
    EXPECT_TRUE(player->IsPlaying("idle"));
    world.Tick(0.05); // 0.21: the pass ended
    EXPECT_TRUE(player->IsPlaying("shake"));
}

TEST_F(AnimationTest, UnknownClipsAreReportedAndChangeNothing) {
    LogCapture log;
    player->Play("open");
    EXPECT_FALSE(player->Play("fly"));
    EXPECT_FALSE(player->CrossFadeQueued("fly", 0.1f));
    EXPECT_TRUE(player->IsPlaying("open"));
    // One warning from each of the two refused calls.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

} // namespace
} // namespace engine::test
