/*
 * Runs tweens in a world on a virtual clock with steps of 1/60 second, so the results don't depend
 * on the speed of the machine. The fixture's tests start tweens through the TweenRunner, advance
 * the world and check values, callbacks and handles. Time passes only when a test advances it, so
 * a new tween changes nothing until then. The easing curves are checked on their own at the end,
 * without a world.
 */
#include "engine/core/world.h"
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    // Has to be declared first, because the runner and both objects are taken from it while the
    // fixture is being built.
    World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
    TweenRunner& tweens = world.GetService<TweenRunner>();
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
};

// A plain holder of one float, standing in for a group's alpha or a camera's field of view.
struct Gauge : Object {
    float value = 0;
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
};

TEST_F(TweenTest, EasedTweenEndsExactlyOnTargetAndCompletesOnce) {
    // These components have no exact binary form, so the exact comparison below shows that the
    // tween lands on the target and not merely close to it.
    const Vec3 target(3.3f, -1.7f, 9.1f);
    int completions = 0;
    tweens.Move(a->transform(), target, 1.f,
                {.ease = Ease::InOutSine, .onComplete = [&] { ++completions; }});

    world.RunSeconds(0.5);
    Vec3 half = a->transform().Position();
    // InOutSine is at one half at half time, so x is about 1.65. The wide bounds only rule out a
    // tween that has hardly begun or is nearly done.
    EXPECT_GT(half.x, 0.5f);
    EXPECT_LT(half.x, 3.0f);
    EXPECT_EQ(completions, 0);

    world.RunSeconds(0.5);
    EXPECT_EQ(a->transform().Position(), target);
    EXPECT_EQ(completions, 1);
    // Time goes on after the end to show that the callback doesn't fire again.
    world.RunSeconds(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, EveryKindEndsOnItsValue) {
    Transform& t = a->transform();
    t.SetPosition(Vec3(1, 2, 3));
    Gauge gauge;
    const Quat turned = math::Euler(0, 270, 0);
    // Three tweens share one transform here, each driving its own part of it, so none may
    // overwrite what the others set.
    tweens.MoveY(t, -4.f, 0.3f, {.ease = Ease::InQuad});
    tweens.Rotate(t, turned, 0.3f, {.ease = Ease::OutBack});
    tweens.Scale(t, Vec3(2), 0.3f, {.ease = Ease::OutBounce});
    tweens.Float(gauge, &Gauge::Value, &Gauge::SetValue, 0.75f, 0.3f, {.ease = Ease::InOutElastic});
    world.RunSeconds(0.4);
    EXPECT_EQ(t.Position(), Vec3(1, -4, 3)); // height alone
    // Compared by angle, because a quaternion and its negative describe the same rotation.
    EXPECT_LT(math::Angle(t.Rotation(), turned), 0.01f);
    EXPECT_EQ(t.LocalScale(), Vec3(2));
    EXPECT_EQ(gauge.value, 0.75f);
}

TEST_F(TweenTest, StopAllStopsOnlyThatTargetsTweens) {
    int completions = 0;
    auto count = [&] { ++completions; };
    tweens.Move(a->transform(), Vec3(10, 0, 0), 1.f, {.onComplete = count});
    tweens.Scale(a->transform(), Vec3(5), 1.f, {.onComplete = count});
    TweenHandle onB = tweens.Move(b->transform(), Vec3(0, 0, 10), 1.f, {.onComplete = count});
    world.RunSeconds(0.25);
    Vec3 stoppedAt = a->transform().Position();

    // Tweens are matched by the object they drive, which is the Transform and not its GameObject.
    // The result is the number stopped.
    EXPECT_EQ(tweens.StopAll(&a->transform()), 2);
    EXPECT_TRUE(onB.IsActive());
    world.RunSeconds(1);

    EXPECT_EQ(a->transform().Position(), stoppedAt);
    EXPECT_EQ(b->transform().Position(), Vec3(0, 0, 10));
    // Only the tween on b completes; stopping one doesn't count as completing it.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StoppedByHandleCallsNothing) {
    int calls = 0;
    TweenHandle h =
        tweens.MoveLocal(a->transform(), Vec3(1), 0.5f,
                         {.onUpdate = [&] { ++calls; }, .onComplete = [&] { ++calls; }});
    // Stopped before any time has passed, so not even a first onUpdate may happen.
    h.Stop();
    world.RunSeconds(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(a->transform().LocalPosition(), Vec3(0));
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    bool completed = false;
    tweens.Move(a->transform(), Vec3(5), 0.5f, {.onComplete = [&] { completed = true; }});
    // Lets the tween get under way first, so that its target disappears in the middle of the
    // motion.
    world.RunFrames(3);
    world.Destroy(a);
    world.RunSeconds(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItPasses) {
    Transform& t = a->transform();
    tweens.MoveLocal(t, Vec3(1, 0, 0), 0.5f, {.ease = Ease::Linear, .delay = 0.5f});
    t.SetLocalPosition(Vec3(-1, 0, 0)); // read after the delay, not now
    // Stays short of the 0.5 second delay, so the tween must not have touched the position yet.
    world.RunSeconds(0.45);
    EXPECT_EQ(t.LocalPosition(), Vec3(-1, 0, 0));
    world.RunSeconds(0.3);
    // At 0.75 seconds, 0.25 of the tween's 0.5 has passed, which is halfway from -1 to 1. A start
    // value read at creation would give 0.5 instead.
    EXPECT_NEAR(t.LocalPosition().x, 0.f, 1e-3f);
}

TEST_F(TweenTest, ClocksFollowTheirTime) {
    // The time scale is set on Time itself and not on this world, so it is put back at the end for
    // the tests that follow.
    Time::SetTimeScale(0);
    Gauge scaled, unscaled;
    tweens.Float(scaled, &Gauge::Value, &Gauge::SetValue, 1.f, 0.5f);
    tweens.Float(unscaled, &Gauge::Value, &Gauge::SetValue, 1.f, 0.5f,
                 {.update = TweenUpdate::Unscaled});
    world.RunSeconds(1);
    EXPECT_EQ(scaled.value, 0.f);
    EXPECT_EQ(unscaled.value, 1.f);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, PhysicsTweensStepWithTheFixedDelta) {
    Gauge gauge;
    int steps = 0;
    tweens.Float(
        gauge, &Gauge::Value, &Gauge::SetValue, 1.f, 0.1f,
        {.ease = Ease::Linear, .update = TweenUpdate::Physics, .onUpdate = [&] { ++steps; }});
    world.Tick(0.05); // two fixed steps of 0.02
    EXPECT_EQ(steps, 2);
    // Two steps of 0.02 are 0.04 of the 0.1 second duration. The tick's last 0.01 is carried over.
    EXPECT_NEAR(gauge.value, 0.4f, 1e-4f);
    // The carried 0.01 and the new 0.05 make three more steps, and five steps of 0.02 fill the 0.1
    // seconds.
    world.Tick(0.05); // three more: done
    EXPECT_EQ(gauge.value, 1.f);
    EXPECT_EQ(steps, 5);
}

TEST_F(TweenTest, CallbacksMayStartAndStopTweens) {
    Transform& t = a->transform();
    bool chainedDone = false;
    // Would run for a full second, so finding it inactive after 0.5 proves that the callback
    // stopped it.
    TweenHandle other = tweens.Scale(b->transform(), Vec3(3), 1.f);
    tweens.MoveLocal(t, Vec3(1, 0, 0), 0.1f, {.onComplete = [&] {
                         tweens.StopAll(&b->transform());
                         // Starts a tween on the same transform while the runner is still
                         // completing the previous one.
                         tweens.MoveLocal(t, Vec3(2, 0, 0), 0.1f,
                                          {.onComplete = [&] { chainedDone = true; }});
                     }});
    world.RunSeconds(0.5);
    EXPECT_TRUE(chainedDone);
    EXPECT_EQ(t.LocalPosition(), Vec3(2, 0, 0));
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, PoolGrowsWhenMoreRunAtOnce) {
    size_t capacity = tweens.Capacity();
    // Ten more than fit, so the pool has to grow while tweens are already running. The vector is
    // never resized, so the gauges keep their addresses.
    std::vector<Gauge> gauges(capacity + 10);
    int completions = 0;
    for (auto& g : gauges)
        tweens.Float(g, &Gauge::Value, &Gauge::SetValue, 1.f, 0.2f,
                     {.onComplete = [&] { ++completions; }});
    EXPECT_GT(tweens.Capacity(), capacity);
    world.RunSeconds(0.3);
    EXPECT_EQ(completions, int(gauges.size()));
    for (auto& g : gauges) EXPECT_EQ(g.value, 1.f);
}

TEST_F(TweenTest, StaleHandleDoesNotStopTheSlotsNextTween) {
    TweenHandle first = tweens.Scale(a->transform(), Vec3(2), 0.05f);
    world.RunSeconds(0.1);
    TweenHandle second = tweens.Scale(a->transform(), Vec3(4), 0.5f); // reuses the slot
    // The first tween has finished, and its handle must not be mistaken for the slot's new owner.
    first.Stop();
    EXPECT_TRUE(second.IsActive());
    world.RunSeconds(1);
    EXPECT_EQ(a->transform().LocalScale(), Vec3(4));
}

TEST(EaseTest, CurvesAreTweenysByName) {
    struct Case {
        const char* name;
        float at;
        float expected;
    };
    // At 0.5, InQuad gives 0.25, OutQuad mirrors it to 0.75 and InCubic gives 0.125. The last case
    // shows that a time beyond 1 is clamped.
    for (const Case& c :
         {Case{"Linear", 0.5f, 0.5f}, Case{"InQuad", 0.5f, 0.25f}, Case{"OutQuad", 0.5f, 0.75f},
          Case{"InCubic", 0.5f, 0.125f}, Case{"InOutSine", 0.5f, 0.5f}, Case{"OutBounce", 1.f, 1.f},
          Case{"Linear", 2.f, 1.f}}) {
        Ease ease;
        // Stops the test on an unknown name, before Evaluate would read an ease that was never
        // set.
        ASSERT_TRUE(ParseEase(c.name, ease)) << c.name;
        EXPECT_NEAR(Evaluate(ease, c.at), c.expected, 1e-5f) << c.name << " at " << c.at;
    }
    Ease unused;
    EXPECT_FALSE(ParseEase("Wobbly", unused));
}

} // namespace
} // namespace engine
