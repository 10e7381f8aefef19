/*
 * Checks how a unit's attacks and movement reach its animator, using a small controller built in
 * code in place of the game's content. An attack is run as a task: it picks a state by hand and
 * attack type, the clip's event calls back into the component, and the task ends with the clip.
 * Movement goes the other way, from the unit's measured speed to an integer parameter. The world
 * advances only when a test runs it, so the times asked for are compared with the clip's length
 * and event time. Static engine state is reset before and after each test.
 */
#include "tests/engine/anim/anim_fixture.h"

#include "game/units/animator_controller.h"

#include "engine/anim/hash.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::anim::StringToHash;
using engine::test::Clip;
using engine::test::State;

// A unit with an animator whose attacks last 0.5 s and hit at 0.25 s.
class UnitAnimationTest : public ::testing::Test {
protected:
    UnitAnimationTest() {
        engine::ResetStaticState();
        // The event names the method to call, EventInvoked, and the text handed to it, "Attack";
        // the tests below also call that method directly. All four attack states share this one
        // clip, so they differ only by name.
        attack = Clip("attack", 0.5f, {{0.25f, "EventInvoked", "Attack"}});
        controller.AddParameter("MovementState", 0);
        controller.AddState(State("idle", nullptr, true));
        for (const char* name : {"attack_A", "attack_A_mirror", "attack_B", "attack_B_mirror"})
            controller.AddState(State(name, attack));
        unit = world.CreateObject("Unit");
        // The unit is inactive while it is put together, so the controller and both components are
        // in place by the time it becomes active.
        unit->SetActive(false);
        animator = unit->AddComponent<engine::Animator>();
        animator->SetController(&controller);
        animation = unit->AddComponent<UnitAnimatorController>();
        unit->SetActive(true);
    }
    ~UnitAnimationTest() override { engine::ResetStaticState(); }

    engine::World world;
    std::shared_ptr<engine::AnimationClip> attack;
    engine::AnimatorController controller;
    engine::GameObject* unit = nullptr;
    engine::Animator* animator = nullptr;
    UnitAnimatorController* animation = nullptr;
};

// One choice of hand and attack type with the name of the state it must play.
struct AttackCase {
    const char* name;
    WeaponPlacement hand;
    AttackType type;
    const char* state;
};
// GoogleTest finds this by argument lookup and prints the case's name in messages instead of its
// raw bytes.
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.name; }

class AttackState : public UnitAnimationTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackState, PlaysTheHandsAttackCallsBackAtItsEventAndEndsWithIt) {
    const AttackCase& c = GetParam();
    EXPECT_EQ(animation->GetAnimHash(c.hand, c.type), StringToHash(c.state));
    int fired = 0;
    // Starting the task already enters the state: the check below it passes without a frame having
    // run.
    engine::TaskHandle task =
        animation->StartTask(animation->PlayAttackAndWait(c.hand, c.type, [&] { ++fired; }));
    EXPECT_EQ(animator->CurrentStateInfo().nameHash, StringToHash(c.state));
    // The time adds up over the three runs: 0.2 s is before the event at 0.25 s, 0.35 s is past it
    // but before the clip's end at 0.5 s, and 0.6 s is past the end. The last count shows that the
    // event fired once only.
    world.RunSeconds(0.2);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(animation->IsTaskRunning(task));
    world.RunSeconds(0.15);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(animation->IsTaskRunning(task));
    world.RunSeconds(0.25);
    EXPECT_FALSE(animation->IsTaskRunning(task));
    EXPECT_EQ(fired, 1);
}

// The hand decides between the plain and the mirrored state, the type between A and B. The value 7
// matches none of the types used here and must land on the ranged state.
INSTANTIATE_TEST_SUITE_P(
    Hands, AttackState,
    ::testing::Values(
        AttackCase{"RightMelee", WeaponPlacement::RightHand, AttackType::Melee, "attack_A"},
        AttackCase{"LeftMelee", WeaponPlacement::LeftHand, AttackType::Melee, "attack_A_mirror"},
        AttackCase{"RightRanged", WeaponPlacement::RightHand, AttackType::Ranged, "attack_B"},
        AttackCase{"LeftRanged", WeaponPlacement::LeftHand, AttackType::Ranged, "attack_B_mirror"},
        AttackCase{"AnyOtherKindIsRanged", WeaponPlacement::RightHand, static_cast<AttackType>(7),
                   "attack_B"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(UnitAnimationTest, LookupsFallBackToIdleForUnknownValues) {
    EXPECT_EQ(animation->GetAnimHash(static_cast<WeaponPlacement>(5), AttackType::Melee),
              StringToHash("idle"));
    EXPECT_EQ(animation->GetAnimHash(static_cast<UnitAnimatorController::AnimType>(9)),
              StringToHash("idle"));
    // The controller built above has no "run" state, so the lookup gives the hash of a name and
    // does not depend on what the controller holds.
    EXPECT_EQ(animation->GetAnimHash(UnitAnimatorController::AnimType::Run), StringToHash("run"));
}

TEST_F(UnitAnimationTest, EventsAfterTheAttackStillCallTheLastCallbacksAndOtherNamesNothing) {
    animation->EventInvoked("Attack"); // before any attack: nothing stored
    int first = 0, second = 0;
    // Two entries for the same event must both run; neither replaces the other.
    const AnimActionCallbackData callbacks[] = {{AnimEvent::Attack, [&] { ++first; }},
                                                {AnimEvent::Attack, [&] { ++second; }}};
    animation->StartTask(
        animation->PlayAndWait(WeaponPlacement::RightHand, AttackType::Melee, callbacks));
    world.RunSeconds(0.7);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The task is over by now (0.7 s against a 0.5 s clip), yet its callbacks are still stored, so
    // each count goes from 1 to 2. "Hit" has no entry and adds nothing.
    animation->EventInvoked("Attack");
    animation->EventInvoked("Hit");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

// The step is the distance moved along x in one frame of 0.025 s, so the speed is the step divided
// by 0.025.
struct SpeedCase {
    const char* name;
    float stepPerFrame;
    int32_t movementState;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class Locomotion : public UnitAnimationTest, public ::testing::WithParamInterface<SpeedCase> {};

// Frames of 0.025 s: a check in every frame, the speed over that frame.
TEST_P(Locomotion, MovementStateFollowsTheMeasuredSpeed) {
    // A first frame at rest gives the measuring a place to start from before the unit moves.
    world.Tick(0.025);
    for (int i = 0; i < 5; ++i) {
        unit->transform().Translate({GetParam().stepPerFrame, 0, 0});
        world.Tick(0.025);
    }
    EXPECT_EQ(animator->GetInteger("MovementState"), GetParam().movementState);
}

// The steps come to 2.4, 0.4, 0 and 0.16 units per second. Walking therefore has to begin
// somewhere above 0.16 and no later than 0.4, and running above 0.4 and no later than 2.4.
INSTANTIATE_TEST_SUITE_P(Speeds, Locomotion,
                         ::testing::Values(SpeedCase{"Running", 0.06f, 2},
                                           SpeedCase{"Walking", 0.01f, 1},
                                           SpeedCase{"Standing", 0.f, 0},
                                           SpeedCase{"JustUnderWalking", 0.004f, 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace game
