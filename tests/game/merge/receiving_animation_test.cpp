/*
 * Runs the generic receiving animation with a minimal flyer and an arched path, and checks when
 * and how a flight ends. PlayAnimation takes a movement from a preloaded pool, the world's ticks
 * advance it, and at the end the object is put on its target, the callback runs and the movement
 * goes back to the pool. The tests watch the running and idle counts beside the landing counter,
 * so a flight that is lost or finished twice shows up.
 */
#include "game/merge/movement_types.h"
#include "game/merge/receiving_animation.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

struct Flyer : engine::Behaviour {
    // Read through KeepsMoving; setting it to false makes a running flight stop without landing.
    bool mayMove = true;
};

class StraightReceiver final : public game::ReceivingAnimation<game::BezierMovement, Flyer> {
public:
    void SetSpeed(float speed) { _speed = speed; }
    // Counts the movements created, which shows that the pool fills up before the first flight.
    int made = 0;

protected:
    std::unique_ptr<game::BezierMovement> InitializeMovementTypeBase() override {
        ++made;
        return std::make_unique<game::BezierMovement>(Vec3(0, 6, 0), Vec3(0, 6, 0));
    }
    bool KeepsMoving(Flyer& f) const override { return f.mayMove; }
};

class ReceivingAnimationTest : public ::testing::Test {
protected:
    ReceivingAnimationTest() {
        receiver = world.CreateObject("Receiver")->AddComponent<StraightReceiver>();
        receiver->SetSpeed(10);
        target = world.CreateObject("Target");
        // 20 units away at speed 10 gives flights of 2 seconds.
        target->transform().SetPosition(Vec3(20, 0, 0));
        flyer = world.CreateObject("Flyer")->AddComponent<Flyer>();
    }
    engine::World world;
    StraightReceiver* receiver;
    engine::GameObject* target;
    Flyer* flyer;
    int landed = 0;
    game::ReceivingAnimation<game::BezierMovement, Flyer>::EndCallback OnLand() {
        return [this](Flyer* f) {
            EXPECT_EQ(f, flyer);
            ++landed;
        };
    }
    // Reads the target's position at every call, so a flight can follow it. It holds a plain
    // pointer, so the target must outlive the flight.
    game::ReceivingAnimation<game::BezierMovement, Flyer>::EndPoint TargetPoint() {
        return [t = &target->transform()] { return t->Position(); };
    }
};

TEST_F(ReceivingAnimationTest, PreloadsOneHundredTweensEachWithItsOwnMovement) {
    EXPECT_EQ(receiver->made, 100);
    EXPECT_EQ(receiver->Pool().IdleCount(), 100u);
}

TEST_F(ReceivingAnimationTest, AFlightLastsAtMostDistanceOverSpeedAndEndsExactlyOnTheTarget) {
    receiver->PlayAnimation(flyer, TargetPoint(), false, OnLand());
    EXPECT_EQ(receiver->RunningCount(), 1u);
    int frames = 0;
    // The frame limit keeps a flight that never lands from hanging the test.
    while (landed == 0 && frames < 1000) {
        world.Tick(0.05);
        ++frames;
    }
    EXPECT_EQ(landed, 1);
    // At 0.05 seconds a frame, 2 seconds are 40 frames; the small margin only absorbs float
    // rounding.
    EXPECT_LE(frames * 0.05f, 2.f + 1e-4f);
    EXPECT_EQ(flyer->transform().Position(), target->transform().Position());
    EXPECT_EQ(receiver->RunningCount(), 0u);
    EXPECT_EQ(receiver->Pool().IdleCount(), 100u);
    // Further frames must not run the callback again.
    world.RunFrames(3);
    EXPECT_EQ(landed, 1);
}

TEST_F(ReceivingAnimationTest, AFlightFollowsAMovingTargetAndLandsWithinTheMinimumDistance) {
    Vec3 landedAt{-1};
    receiver->PlayAnimation(flyer, TargetPoint(), false, [&](Flyer* f) {
        // Recorded inside the callback, where being within MINIMUM_DISTANCE is enough; after the
        // tick the flyer must stand exactly on the target.
        landedAt = f->transform().Position();
        ++landed;
    });
    for (int i = 0; i < 100 && landed == 0; ++i) {
        target->transform().Translate(Vec3(0, 0, 0.1f));
        world.Tick(0.02);
    }
    ASSERT_EQ(landed, 1);
    const Vec3 tile = target->transform().Position();
    EXPECT_GT(tile.z, 1.f); // the target really moved during the flight
    EXPECT_LE(glm::distance(landedAt, tile), StraightReceiver::MINIMUM_DISTANCE);
    EXPECT_EQ(flyer->transform().Position(), tile);
}

TEST_F(ReceivingAnimationTest, ADisabledReceiverLandsAtOnceUnderItself) {
    receiver->SetEnabled(false);
    // No tick follows: the callback has to run inside PlayAnimation.
    receiver->PlayAnimation(flyer, Vec3(5, 0, 0), false, OnLand());
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(flyer->transform().Parent(), &receiver->transform());
    EXPECT_EQ(receiver->RunningCount(), 0u);
}

TEST_F(ReceivingAnimationTest, AMoveThatMayNotGoOnOrWhoseObjectDiedEndsWithoutItsCallback) {
    Flyer* second = world.CreateObject("Second")->AddComponent<Flyer>();
    receiver->PlayAnimation(flyer, TargetPoint(), false, OnLand());
    receiver->PlayAnimation(second, TargetPoint(), false, OnLand());
    world.Tick(0.02);
    // One flight ends by the rule, the other by losing its object. The second tick is there
    // because a destroyed object stays present until the end of its frame.
    flyer->mayMove = false;
    world.Destroy(&second->gameObject());
    world.Tick(0.02);
    world.Tick(0.02);
    EXPECT_EQ(receiver->RunningCount(), 0u);
    EXPECT_EQ(receiver->Pool().IdleCount(), 100u);
    world.RunSeconds(3);
    EXPECT_EQ(landed, 0);
}

TEST_F(ReceivingAnimationTest, LookAtForwardCopiesTheReceiversForward) {
    // A quarter turn about +Y makes the receiver face +X. The arc starts by climbing, so a flyer
    // facing along its path would not pass this check.
    receiver->transform().SetEulerAngles(Vec3(0, 90, 0));
    receiver->PlayAnimation(flyer, Vec3(20, 0, 0), true, OnLand());
    world.Tick(0.02);
    EXPECT_NEAR(glm::distance(flyer->transform().Forward(), Vec3(1, 0, 0)), 0.f, 1e-4f);
}

} // namespace
