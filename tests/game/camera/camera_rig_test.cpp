/*
 * Exercises the camera rig on a simulated world: choosing and blending states, following and
 * facing a target, moving and rotating directly, playing animations and shaking. Tests that need
 * states call AddState first and then name them in BuildRig, which makes the rig. They then step
 * time with world.Frame, RunFrames or RunSeconds and read the outcome. The switcher holds the
 * current state and the blended speed and offset, the manager holds the target, and the rig's
 * transform shows the result. Animations and shakes freeze the switcher while they run, and shakes
 * start and stop through events sent to the static EventManager.
 */
#include "camera_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/camera/camera_anchor.h"
#include "game/camera/camera_events.h"
#include "game/camera/camera_target_finder.h"
#include "game/damage/damageable.h"

#include "engine/anim/animator.h"

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

#include <gmock/gmock.h>

namespace game::test {
namespace {

using engine::Vec3;

// Compares by straight-line distance, so the tolerance covers the whole vector and not each axis
// on its own. A distance equal to the tolerance still matches.
MATCHER_P2(NearVec, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }

// ---- next and previous

struct Step {
    const char* name;
    int startIndex; // -1: no current state
    bool next;
    // Index into switcher->States(), which has the order of the names given to Refs.
    int expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages.
// Without it the struct would be shown as raw bytes.
void PrintTo(const Step& s, std::ostream* os) { *os << s.name; }

class CameraStepTest : public CameraRigTest, public ::testing::WithParamInterface<Step> {};

// Puts the switcher on a chosen state, takes one step and compares state pointers. With three
// states, next from index 2 gives 0 and previous from index 0 gives 2, so the list behaves as a
// ring in both directions.
TEST_P(CameraStepTest, NextAndPreviousWrapAround) {
    AddState("A", 0.1f, 1, 60, Vec3(0));
    AddState("B", 0.2f, 1, 60, Vec3(0));
    AddState("C", 0.3f, 1, 60, Vec3(0));
    BuildRig(Refs({"A", "B", "C"}));
    const auto& states = switcher->States();
    if (GetParam().startIndex >= 0) switcher->TryChangeState(states[GetParam().startIndex].Get());
    GetParam().next ? switcher->SetNextState() : switcher->SetPreviousState();
    EXPECT_EQ(switcher->State(), states[GetParam().expected].Get());
}

// The lambda turns each case name into the test's suffix. GoogleTest needs these names to be
// unique and made of letters and digits, so keep spaces and punctuation out of them.
INSTANTIATE_TEST_SUITE_P(Cases, CameraStepTest,
                         ::testing::Values(Step{"NextFromLastIsFirst", 2, true, 0},
                                           Step{"PreviousFromLast", 2, false, 1},
                                           Step{"PreviousFromFirstIsLast", 0, false, 2},
                                           Step{"NextFromMiddle", 1, true, 2}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Speed and offset must be A's own after a single frame, with no blend on entry. The field of view
// is read only after 1.1 s more, which is past A's 1 s transition time, so its value during the
// first second is left open.
TEST_F(CameraRigTest, StartMakesTheFirstStateCurrentWithItsValues) {
    AddState("A", 0.2f, 1, 40, Vec3(0, 3, -4));
    AddState("B", 0.5f, 1, 80, Vec3(0));
    BuildRig(Refs({"A", "B"}));
    world.Frame();
    EXPECT_EQ(switcher->State(), switcher->States()[0].Get());
    EXPECT_EQ(switcher->State()->Controller.Get(), switcher);
    EXPECT_FLOAT_EQ(switcher->SmoothSpeed(), 0.2f);
    EXPECT_THAT(switcher->SmoothedOffset(), NearVec(Vec3(0, 3, -4), 1e-6f));
    world.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
}

// ---- transitions

TEST_F(CameraRigTest, TransitionBlendsSpeedAndOffsetOverTheTransitionTime) {
    AddState("A", 0.1f, 1, 60, Vec3(0, 2, 0));
    AddState("B", 0.3f, 1, 80, Vec3(0, 6, -4));
    BuildRig(Refs({"A", "B"}));
    world.RunSeconds(1.2); // A in force
    switcher->SetNextState();
    // Game time is measured instead of counting frames, so the check lands at half of B's 1 s
    // transition whatever the frame length. The 1e-6 of slack keeps a rounding error in the summed
    // frame times from adding one more frame.
    const double start = engine::Time::GameTime();
    while (engine::Time::GameTime() - start < 0.5 - 1e-6) world.Frame();
    // Halfway the smoothstep is 0.5: the mean of the two states' values.
    EXPECT_NEAR(switcher->SmoothSpeed(), 0.2f, 1e-4f);
    // Halfway from (0, 2, 0) to (0, 6, -4) is (0, 4, -2), just as the speed is halfway from 0.1 to
    // 0.3.
    EXPECT_THAT(switcher->SmoothedOffset(), NearVec(Vec3(0, 4, -2), 1e-3f));
    // The field of view only has to lie between the two states' values here, so this test does not
    // fix the shape of its curve.
    EXPECT_GT(camera->FieldOfView(), 60);
    EXPECT_LT(camera->FieldOfView(), 80);
    // 0.5 s and 0.6 s make 1.1 s, past the transition, so B's values must now hold without any
    // remainder of A.
    world.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(switcher->SmoothSpeed(), 0.3f);
    EXPECT_THAT(switcher->SmoothedOffset(), NearVec(Vec3(0, 6, -4), 1e-6f));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 80);
}

// Half a second into B the speed is near 0.3 and the offset near (0, 5, 0). One frame after
// switching to C both must still be close to that. A blend restarted from B's own 0.5 and (0, 10,
// 0), or from A's values, would jump and fail.
TEST_F(CameraRigTest, SwitchDuringATransitionBlendsFromTheValuesInForce) {
    AddState("A", 0.1f, 1, 60, Vec3(0));
    AddState("B", 0.5f, 1, 90, Vec3(0, 10, 0));
    AddState("C", 0.2f, 2, 50, Vec3(0, 0, -4));
    BuildRig(Refs({"A", "B", "C"}));
    world.RunSeconds(1.2);
    switcher->SetNextState(); // to B
    world.RunSeconds(0.5);
    const float speedAtSwitch = switcher->SmoothSpeed();
    const Vec3 offsetAtSwitch = switcher->SmoothedOffset();
    switcher->SetNextState(); // to C, halfway into B
    world.Frame();
    // The blend restarts from where B's had got to, not from A's or B's own values.
    EXPECT_NEAR(switcher->SmoothSpeed(), speedAtSwitch, 0.01f);
    EXPECT_THAT(switcher->SmoothedOffset(), NearVec(offsetAtSwitch, 0.05f));
    // The new blend takes its length from the state being entered: C has 2 s, so after about 1.2 s
    // the speed is still above C's 0.2. One more second takes it past the end.
    world.RunSeconds(1.2); // past B's transition time, inside C's
    EXPECT_GT(switcher->SmoothSpeed(), 0.2f);
    world.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(switcher->SmoothSpeed(), 0.2f);
    EXPECT_THAT(switcher->SmoothedOffset(), NearVec(Vec3(0, 0, -4), 1e-6f));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50);
}

// A null state leaves the current one in force, so the switcher is not left without a state by
// such a call.
TEST_F(CameraRigTest, NoStateIsIgnored) {
    AddState("A", 0.1f, 1, 60, Vec3(0));
    BuildRig(Refs({"A"}));
    world.Frame();
    CameraState* before = switcher->State();
    switcher->TryChangeState(nullptr);
    EXPECT_EQ(switcher->State(), before);
}

// ---- following

struct FollowCase {
    const char* name;
    const char* mode;
    // Chooses which SetTarget overload the test calls, with the body or with the transform.
    bool targetIsBody;
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class CameraFollowTest : public CameraRigTest, public ::testing::WithParamInterface<FollowCase> {};

// Runs every pairing of follow mode and target kind through one path, so all four must give the
// same behaviour. The state's transition time is 0, which leaves only the smoothing of the follow
// itself to cause a lag.
TEST_P(CameraFollowTest, FollowsTheMovingTargetWithTheOffset) {
    AddState("Follow", 0.2f, 0, 60, Vec3(0, 10, -10));
    BuildRig(Refs({"Follow"}), GetParam().mode);
    // The target is moved through its body in all four cases, also where the manager was given the
    // transform. Those cases therefore depend on the body's motion reaching the transform.
    auto* body = target->GetComponent<engine::Rigidbody>();
    if (GetParam().targetIsBody)
        manager->SetTarget(body);
    else
        manager->SetTarget(target);
    for (int i = 0; i < 120; ++i) {
        body->MovePosition(Vec3(0, 0, 0.05f * float(i)));
        world.Frame();
    }
    const Vec3 goal = manager->GetTargetPosition() + Vec3(0, 10, -10);
    // It trails a moving target a little and closes in once the target stops.
    EXPECT_LT(rig->Position().z, goal.z);
    // The rig starts at z -10 and must have covered over half of the way to the goal. If the
    // target reads z 5.95 after the last step, the goal is -4.05 and the rig has to be beyond
    // -7.025.
    EXPECT_GT(rig->Position().z, -10 + 0.5f * (goal.z + 10));
    world.RunSeconds(2);
    EXPECT_THAT(rig->Position(), NearVec(manager->GetTargetPosition() + Vec3(0, 10, -10), 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Modes, CameraFollowTest,
                         ::testing::Values(FollowCase{"TransformModeTransform", "Transform", false},
                                           FollowCase{"TransformModeBody", "Transform", true},
                                           FollowCase{"RigidbodyModeTransform", "Rigidbody", false},
                                           FollowCase{"RigidbodyModeBody", "Rigidbody", true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Gives each mode the kind of target it does not use itself. No frame runs between placing the
// body and the two reads, so both routes must see (1, 2, 3) at once.
TEST_F(CameraRigTest, TargetsResolveByMode) {
    AddState("A", 0.1f, 1, 60, Vec3(0));
    BuildRig(Refs({"A"}), "Rigidbody");
    auto* body = target->GetComponent<engine::Rigidbody>();
    body->SetPosition(Vec3(1, 2, 3));
    manager->SetTarget(target); // a transform with a body is followed through its body
    EXPECT_THAT(manager->GetTargetPosition(), NearVec(Vec3(1, 2, 3), 1e-5f));
    manager->SetMode(CameraManager::CameraMode::Transform);
    manager->SetTarget(body); // a body is followed through its transform
    EXPECT_THAT(manager->GetTargetPosition(), NearVec(Vec3(1, 2, 3), 1e-5f));
}

// The target is first read at (4, 0, 4), so the later origin has to come from the fallback and not
// from a target that happened to stand there.
TEST_F(CameraRigTest, TargetPositionWithoutALiveTargetIsTheOrigin) {
    AddState("A", 0.1f, 1, 60, Vec3(0));
    BuildRig(Refs({"A"}));
    target->SetPosition(Vec3(4, 0, 4));
    manager->SetTarget(target);
    EXPECT_THAT(manager->GetTargetPosition(), NearVec(Vec3(4, 0, 4), 1e-6f));
    world.Destroy(&target->gameObject());
    world.Frame();
    EXPECT_EQ(manager->GetTargetPosition(), Vec3(0));
    EXPECT_FALSE(manager->HasTarget());
}

// With the target at z 20 the goal is z 10, well away from the rig, so a rig that ignored the time
// scale would visibly move. The checks are EXPECT, which lets the test go on after a failure and
// set the scale back to 1.
TEST_F(CameraRigTest, NothingMovesWhileTheTimeScaleIsZero) {
    AddState("Follow", 0.5f, 0, 60, Vec3(0, 10, -10));
    BuildRig(Refs({"Follow"}));
    target->SetPosition(Vec3(0, 0, 20));
    manager->SetTarget(target);
    engine::Time::SetTimeScale(0);
    const Vec3 before = rig->Position();
    world.RunFrames(30);
    EXPECT_EQ(rig->Position(), before);
    engine::Time::SetTimeScale(1);
    world.RunFrames(30);
    EXPECT_GT(rig->Position().z, before.z);
}

// ---- mover and rotator

struct MoveCase {
    const char* name;
    float speed;
    // One factor per axis. In the HeightSwitchedOff case the rig still goes from height 10 to 0,
    // so a zero factor does not hold an axis at its starting value.
    Vec3 directions;
    Vec3 expected; // from (0, 10, -10) towards (4, 0, 10)
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class CameraMoveTest : public CameraRigTest, public ::testing::WithParamInterface<MoveCase> {};

// Speed is the fraction of the way covered, limited to 1. At 0.5 the rig goes from (0, 10, -10) to
// the midpoint (2, 5, 0), and at 2 it ends exactly where 1 would take it.
TEST_P(CameraMoveTest, MovesThePartOfTheWayItsSpeedSays) {
    BuildRig("");
    CameraMover* mover = manager->Mover();
    mover->SetAvailableDirections(GetParam().directions);
    bool completed = false;
    // The callback holds a reference to a local variable, so it must run before the test returns.
    // It has to run even for speed 0, where the rig stays in place.
    mover->MoveTowards(Vec3(4, 0, 10), GetParam().speed, 0.05f, [&] { completed = true; });
    world.RunSeconds(0.2);
    EXPECT_TRUE(completed);
    EXPECT_THAT(rig->Position(), NearVec(GetParam().expected, 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraMoveTest,
    ::testing::Values(MoveCase{"Half", 0.5f, Vec3(1), Vec3(2, 5, 0)},
                      MoveCase{"SpeedTwoIsSpeedOne", 2.f, Vec3(1), Vec3(4, 0, 10)},
                      MoveCase{"SpeedZeroStays", 0.f, Vec3(1), Vec3(0, 10, -10)},
                      MoveCase{"HeightSwitchedOff", 1.f, Vec3(1, 0, 1), Vec3(4, 0, 10)},
                      MoveCase{"OnlyDepth", 1.f, Vec3(0, 1, 1), Vec3(0, 0, 10)}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The point lies 10 units below the rig as well as to its right. Pitch must stay at 40 all the
// same, so only the heading may follow the point. The call is repeated before each frame.
TEST_F(CameraRigTest, RotatorTurnsToFaceThePointKeepingPitch) {
    BuildRig("");
    rig->SetEulerAngles(Vec3(40, 0, 0));
    for (int i = 0; i < 60; ++i) {
        manager->Rotator()->RotateTowards(Vec3(10, 0, -10)); // due right of the rig
        world.Frame();
    }
    EXPECT_NEAR(rig->EulerAngles().y, 90, 0.1f);
    EXPECT_NEAR(rig->EulerAngles().x, 40, 0.1f);
}

TEST_F(CameraRigTest, LookAtTurnsTheFollowingCameraToFaceTheLookTarget) {
    // Set off to the left of the target, the camera must turn right to face it.
    auto& follow = AddState("Follow", 0.2f, 0, 60, Vec3(-6, 10, -10));
    BuildRig(Refs({"Follow"}));
    manager->SetTarget(target);
    follow.SetLookTarget(target);
    target->SetPosition(Vec3(6, 0, 0));
    world.RunSeconds(3);
    EXPECT_THAT(rig->Position(), NearVec(Vec3(0, 10, -10), 0.01f)); // turning did not stop moving
    // From the rig at (0, 10, -10) to the target at (6, 0, 0) the level direction is (6, 0, 10), a
    // heading of about 31 degrees.
    EXPECT_NEAR(rig->EulerAngles().y, engine::math::Heading(Vec3(6, 0, 10)), 0.1f);
    // Removing the look target must clear both the flag and the reference.
    follow.RemoveLookTarget();
    EXPECT_FALSE(follow.lookAt);
    EXPECT_FALSE(follow.lookAtTarget);
}

// ---- camera animations

TEST_F(CameraRigTest, AnimationFreezesTheStatesUntilItEnds) {
    AddState("Follow", 0.5f, 0, 60, Vec3(0, 10, -10));
    BuildRig(Refs({"Follow"}));
    manager->SetTarget(target);
    target->SetPosition(Vec3(0, 0, 20));
    // A counter and not a flag, so a callback that ran twice would fail the check for 1.
    int ended = 0;
    manager->Animator()->Play("LevelIntro", [&] { ++ended; });
    const Vec3 before = rig->Position();
    world.RunSeconds(1.0);
    EXPECT_TRUE(switcher->IsFreezed());
    EXPECT_EQ(rig->Position(), before);
    EXPECT_EQ(ended, 0);
    world.RunSeconds(1.0); // the clip's last event ends it
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(switcher->IsFreezed());
    EXPECT_FALSE(manager->Animator()->IsPlaying());
    EXPECT_FALSE(rig->GetComponent<engine::Animator>()->IsEnabled());
    world.RunSeconds(0.5);
    EXPECT_GT(rig->Position().z, before.z);
}

// ---- shake

TEST_F(CameraRigTest, ShakeEndsWhereItBegan) {
    BuildRig("");
    engine::Transform& cam = camera->transform();
    const Vec3 restPosition = cam.LocalPosition();
    const engine::Quat restRotation = cam.LocalRotation();
    EventManager::Invoke(CameraEM::StartShake);
    world.RunSeconds(0.25);
    EXPECT_GT(glm::length(cam.LocalPosition() - restPosition), 1e-3f);
    world.RunSeconds(0.5);
    EXPECT_FALSE(cam.GetComponent<PlayerDeathCameraShake>()->IsShaking());
    EXPECT_EQ(cam.LocalPosition(), restPosition);
    EXPECT_EQ(cam.LocalRotation(), restRotation);
}

TEST_F(CameraRigTest, StoppedShakeComesToRest) {
    BuildRig("");
    engine::Transform& cam = camera->transform();
    const Vec3 restPosition = cam.LocalPosition();
    EventManager::Invoke(CameraEM::StartShake);
    world.RunSeconds(0.2);
    // Ends the shake at 0.2 s, a time at which an undisturbed shake is still running. One frame
    // later the noise gain and the camera's place must both be back at rest.
    EventManager::Invoke(GameStatesEM::EndGame);
    world.Frame();
    EXPECT_FALSE(cam.GetComponent<PlayerDeathCameraShake>()->IsShaking());
    EXPECT_EQ(cam.GetComponent<VirtualCameraNoise>()->AmplitudeGain(), 0);
    EXPECT_EQ(cam.LocalPosition(), restPosition);
}

TEST_F(CameraRigTest, ShakeDuringAnAnimationWinsAndTheStatesResumeAfterIt) {
    AddState("Follow", 0.5f, 0, 60, Vec3(0, 10, -10));
    BuildRig(Refs({"Follow"}));
    engine::Transform* pivot = rig->Find("Pivot");
    int ended = 0;
    manager->Animator()->Play("LevelIntro", [&] { ++ended; });
    world.RunSeconds(0.3);
    // ASSERT, because the checks for a pivot at zero would prove nothing if the animation had not
    // moved it. The next check follows the event without a frame, so the pivot must go back inside
    // Invoke.
    ASSERT_GT(glm::length(pivot->LocalPosition()), 0.1f); // the animation moved the pivot
    EventManager::Invoke(CameraEM::StartShake);
    // The animation stops and its parts go back; the states wait until the shake is over.
    EXPECT_EQ(pivot->LocalPosition(), Vec3(0));
    world.RunSeconds(0.3);
    EXPECT_EQ(pivot->LocalPosition(), Vec3(0));
    EXPECT_TRUE(switcher->IsFreezed());
    EXPECT_EQ(ended, 0);
    world.RunSeconds(0.4);
    // Only 1 s has passed since Play, and AnimationFreezesTheStatesUntilItEnds shows the clip has
    // not ended by then. The callback therefore comes from the end of the shake, once, and not
    // from the clip's last event.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(switcher->IsFreezed());
}

// The event manager is static and outlives the camera, so a subscription left behind would call
// into a destroyed object. There is no value to compare: reaching the end without a crash is the
// result.
TEST_F(CameraRigTest, ShakeSubscriptionsEndWithTheComponent) {
    BuildRig("");
    world.Destroy(&camera->gameObject());
    world.Frame();
    EventManager::Invoke(CameraEM::StartShake); // must not reach the destroyed component
    world.Frame();
    SUCCEED();
}

// ---- the rig's helpers

TEST_F(CameraRigTest, AnchoredObjectKeepsItsPlaceInTheRigsView) {
    AddState("Follow", 0.3f, 0, 60, Vec3(0, 10, -10));
    // The text starts with a comma because it continues a list of objects that BuildRig has begun.
    BuildRig(Refs({"Follow"}), "Transform", R"(,
      {"name": "Board", "position": [0, 0, -5], "rotation": [0, 0, 0],
       "components": [{"$type": "CameraAnchor"}]})");
    engine::Transform& board = world.FindObject("Board")->transform();
    world.Frame();
    const Vec3 seen = rig->InverseTransformPoint(board.Position());
    manager->SetTarget(target);
    target->SetPosition(Vec3(3, 0, 12));
    rig->SetEulerAngles(Vec3(0, 30, 0));
    world.RunSeconds(1);
    // Makes sure the board really travelled. Otherwise the next check would also pass if neither
    // the rig nor the board had moved.
    EXPECT_GT(glm::length(board.Position() - Vec3(0, 0, -5)), 5.f);
    EXPECT_THAT(rig->InverseTransformPoint(board.Position()), NearVec(seen, 1e-4f));
    EXPECT_LT(engine::math::Angle(board.Rotation(), rig->Rotation()), 0.01f);
    // A camera animation moves the pivot below the rig; the board goes with it.
    engine::Transform* pivot = rig->Find("Pivot");
    manager->Animator()->Play("LevelIntro");
    world.RunSeconds(0.4);
    ASSERT_GT(glm::length(pivot->LocalPosition()), 0.1f);
    // The same coordinates hold relative to the pivot because the pivot rests at the rig's origin,
    // where it was when they were taken.
    EXPECT_THAT(pivot->InverseTransformPoint(board.Position()), NearVec(seen, 1e-4f));
}

// Leaves the switcher on Win and the rig at z 40, then lets a tagged object appear. A single frame
// must be enough to bind it, reset the rig and start the intro.
TEST_F(CameraRigTest, FinderBindsTheTaggedObjectAndStartsTheViewAgain) {
    AddState("Follow", 0.3f, 1, 60, Vec3(0, 10, -10)).lookAt = true;
    AddState("Win", 0.1f, 1, 40, Vec3(0, 5, -5));
    BuildRig(Refs({"Follow", "Win"}), "Transform", R"(,
      {"name": "Finder", "components": [{"$type": "CameraTargetFinder", "_introAnimation": "LevelIntro"}]})");
    world.Frame();
    switcher->SetNextState(); // the last level ended on the win view, far from the start
    rig->SetPosition(Vec3(0, 3, 40));
    EXPECT_FALSE(manager->HasTarget());

    engine::GameObject* hero = world.CreateObject("Hero");
    hero->SetTag("Player");
    hero->transform().SetPosition(Vec3(0, 0, 1));
    world.Frame();
    EXPECT_EQ(manager->GetTargetPosition(), Vec3(0, 0, 1));
    // This is the rig's starting place and not the follow goal, which would be z -9 for a hero at
    // z 1.
    EXPECT_THAT(rig->Position(), NearVec(Vec3(0, 10, -10), 1e-5f));
    EXPECT_EQ(switcher->State(), switcher->States()[0].Get());
    // Follow has a transition time of 1 s, yet its full speed holds after one frame, so the
    // restart must not blend from Win's 0.1.
    EXPECT_FLOAT_EQ(switcher->SmoothSpeed(), 0.3f);
    auto* follow = dynamic_cast<FollowCameraState*>(switcher->State());
    EXPECT_EQ(follow->lookAtTarget.Get(), &hero->transform());
    EXPECT_TRUE(manager->Animator()->IsPlaying());
}

// The first frame lets the finder bind the hero. No frame runs between the kill and the last
// check, so the shake has to start within ForceKill itself.
TEST_F(CameraRigTest, TheTargetsDeathShakesTheCamera) {
    AddState("Follow", 0.3f, 1, 60, Vec3(0, 10, -10));
    BuildRig(Refs({"Follow"}), "Transform", R"(,
      {"name": "Finder", "components": [{"$type": "CameraTargetFinder"}]},
      {"name": "Hero", "tag": "Player", "components": [{"$type": "Damageable"}]})");
    world.Frame();
    auto* shake = camera->GetComponent<PlayerDeathCameraShake>();
    EXPECT_FALSE(shake->IsShaking());
    world.FindObject("Hero")->GetComponent<Damageable>()->ForceKill();
    EXPECT_TRUE(shake->IsShaking());
}

} // namespace
} // namespace game::test
