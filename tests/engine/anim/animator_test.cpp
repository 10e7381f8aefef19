/*
 * Checks how an animator plays a controller's states: when clip events fire, when transitions are
 * taken and what pose the bones get. A test builds clips and states, hands the controller to a
 * unit's animator and advances the world by frame lengths chosen to land before, on or past an
 * event or key. Results are read from the calls the probe recorded, the current state's info and
 * the bones' transforms. Clips must stay alive in the test while their states play, because a
 * state does not own its clip.
 */
#include "anim_fixture.h"

#include "engine/anim/hash.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine::test {

MA_REGISTER(EventProbe, Behaviour)
void EventProbe::Reflect(reflect::TypeBuilder<EventProbe>& t) {
    // Clip events name the method to call as text, so these names must match the strings used in
    // the clips below; an event whose name is not found on the unit is reported as a warning
    // instead.
    t.Method("EventInvoked", &EventProbe::EventInvoked).Method("Ping", &EventProbe::Ping);
}

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // The animator starts in the controller's first added state, so tests that call no Play begin
    // there. The controller is handed over by address and has to outlive the ticks that follow.
    void Use(AnimatorController& c) { a.animator->SetController(&c); }
    // Declared before the unit, which is built in this world: members are constructed in order of
    // declaration and destroyed in reverse.
    World world;
    Animated a{world};
};

// An attack of 0.5 s whose hit lands at 0.25 s; the arm swings from 0 to -90 degrees.
std::shared_ptr<AnimationClip> AttackClip() {
    return Clip(
        "attack", 0.5f, {{0.25f, "EventInvoked", "Attack"}},
        {Curve("Body/Arm", CurveProperty::Rotation, {{0, Vec3(0)}, {0.5f, Vec3(-90, 0, 0)}})});
}

// The event belongs to the first frame whose time reaches 0.25 s, and the end to the first that
// reaches 0.5 s. Frames of 0.3 s stand at 0.3 and 0.6, so frames 1 and 2; frames of 0.25 s land
// exactly on both times, which must count as reached; frames of 0.1 s give 3 and 5, and 1/60 s
// gives 15 and 30.
TEST_F(AnimatorTest, AttackEventFiresOnceOnTheFrameThatPassesItAndTheStateHoldsAtItsEnd) {
    struct Case {
        float dt;
        int64_t eventFrame;
        int64_t endFrame;
    };
    for (const Case& c :
         {Case{0.3f, 1, 2}, Case{0.25f, 1, 2}, Case{0.1f, 3, 5}, Case{1 / 60.f, 15, 30}}) {
        // Each case has its own world and unit, so no clip time or recorded call carries over from
        // the case before.
        World w;
        Animated u(w);
        auto clip = AttackClip();
        AnimatorController controller;
        controller.AddState(State("idle", nullptr, true));
        controller.AddState(State("attack_A", clip));
        u.animator->SetController(&controller);
        u.animator->Play(anim::StringToHash("attack_A"), 0, 0);

        int64_t first = w.GetTime().frameCount;
        int64_t endedAt = -1;
        // Forty frames outlast the slowest case, which ends at frame 30, so an event fired again
        // while the state holds its end would be counted. Only the first frame at or past 1 is
        // kept as the end.
        for (int i = 0; i < 40; ++i) {
            w.Tick(c.dt);
            if (endedAt < 0 && u.animator->CurrentStateInfo().normalizedTime >= 1)
                endedAt = w.GetTime().frameCount - first;
        }
        ASSERT_EQ(u.probe->calls.size(), 1u) << "dt " << c.dt;
        EXPECT_EQ(u.probe->calls[0].frame - first, c.eventFrame) << "dt " << c.dt;
        EXPECT_EQ(u.probe->calls[0].arg, "Attack");
        EXPECT_EQ(endedAt, c.endFrame) << "dt " << c.dt;
        AnimatorStateInfo info = u.animator->CurrentStateInfo();
        EXPECT_TRUE(info.IsName("attack_A")); // no transition: it stays, past 1
        EXPECT_GT(info.normalizedTime, 1.f);
        EXPECT_LT(math::Angle(u.arm->LocalRotation(), math::Euler(-90, 0, 0)), 0.01f);
    }
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerPassEvenWhenAFrameSpansSeveral) {
    auto clip = Clip("pulse", 0.2f, {{0.1f, "EventInvoked", "beat"}});
    AnimatorController c;
    c.AddState(State("pulse", clip, true));
    Use(c);
    world.Tick(0.05); // 0.05: none yet
    EXPECT_EQ(a.probe->calls.size(), 0u);
    world.Tick(0.3); // 0.35: passes at 0.1 and 0.3
    EXPECT_EQ(a.probe->calls.size(), 2u);
    world.Tick(0.05); // 0.4: none
    world.Tick(0.1);  // 0.5: the pass at 0.5
    EXPECT_EQ(a.probe->calls.size(), 3u);
    // Normalised time keeps counting whole passes instead of wrapping: 0.5 s of a 0.2 s clip is
    // 2.5.
    EXPECT_NEAR(a.animator->CurrentStateInfo().normalizedTime, 2.5f, 1e-4f);
}

// These are the two edges where an event is easily lost or repeated: time 0 is never passed from
// below, and a state that does not loop stays at or past its end on each later frame.
TEST_F(AnimatorTest, EventsAtTheStartAndTheEndOfAClipFireOnce) {
    auto clip = Clip("edges", 0.2f, {{0, "Ping", ""}, {0.2f, "EventInvoked", "end"}});
    AnimatorController c;
    c.AddState(State("edges", clip));
    Use(c);
    world.RunFrames(30);
    EXPECT_EQ(a.probe->pings, 1);
    EXPECT_EQ(a.probe->calls.size(), 1u);
}

TEST_F(AnimatorTest, IntegerParameterPicksTheLocomotionState) {
    auto loop = Clip("loco", 1.f);
    AnimatorController c;
    c.AddParameter("MovementState", 0);
    for (const char* s : {"idle", "walk", "run"}) c.AddState(State(s, loop, true));
    const char* byValue[] = {"idle", "walk", "run"};
    // The index in `byValue` is the parameter value that selects the state, and "*" lets the
    // transition start from whichever state is current.
    for (int v = 0; v < 3; ++v)
        c.AddTransition(Transition("*", byValue[v], {{"MovementState", ConditionMode::Equals, v}}));
    Use(c);

    // The parameter is still 0 here, which would select idle, but no frame runs before the loop
    // sets it to 2. The first round therefore asks for the state already playing, and the later
    // ones move between states in both directions.
    a.animator->Play("run");
    for (int value : {2, 1, 0, 2, 1}) {
        a.animator->SetInteger(anim::StringToHash("MovementState"), value);
        world.Frame();
        EXPECT_TRUE(a.animator->CurrentStateInfo().IsName(byValue[value])) << value;
        EXPECT_EQ(a.animator->GetInteger("MovementState"), value);
    }
}

// The parameter is 1 throughout and stands on the left of the comparison, so Greater 0 means 1 >
// 0. Each mode gets one value that holds and one that fails; for Greater and Less the failing
// value is 1 itself, which shows that they are strict.
TEST_F(AnimatorTest, ConditionModesCompareTheParameter) {
    struct Case {
        ConditionMode mode;
        int value;
        bool taken;
    };
    for (const Case& k :
         {Case{ConditionMode::Equals, 1, true}, Case{ConditionMode::Equals, 2, false},
          Case{ConditionMode::NotEquals, 2, true}, Case{ConditionMode::NotEquals, 1, false},
          Case{ConditionMode::Greater, 0, true}, Case{ConditionMode::Greater, 1, false},
          Case{ConditionMode::Less, 2, true}, Case{ConditionMode::Less, 1, false}}) {
        auto clip = Clip("x", 1.f);
        AnimatorController c;
        c.AddParameter("p", 1);
        c.AddState(State("a", clip, true));
        c.AddState(State("b", clip, true));
        c.AddTransition(Transition("a", "b", {{"p", k.mode, k.value}}));
        // The same animator gets a new controller each round and must start again in "a"; had it
        // stayed in "b" after a taken transition, the next case, which expects none, would fail.
        Use(c);
        world.Frame();
        EXPECT_EQ(a.animator->CurrentStateInfo().IsName("b"), k.taken)
            << int(k.mode) << " " << k.value;
    }
}

// Two frames of 0.3 s bring the 0.5 s clip to a normalised time of 1.2, yet the state is still
// attack_A; the transition is taken on the third. Code that polls for a time of 1 or more thus
// gets a frame in which to see the end.
TEST_F(AnimatorTest, ExitTimeLeavesAFinishedStateAFrameAfterItReportsTheEnd) {
    auto clip = AttackClip();
    AnimatorController c;
    auto idle = Clip("idle", 1.f);
    c.AddState(State("idle", idle, true));
    c.AddState(State("attack_A", clip));
    c.AddTransition(Transition("attack_A", "idle", {}, 1.f));
    Use(c);
    a.animator->Play("attack_A");
    world.Tick(0.3);
    world.Tick(0.3);
    AnimatorStateInfo info = a.animator->CurrentStateInfo();
    EXPECT_TRUE(info.IsName("attack_A"));
    EXPECT_GE(info.normalizedTime, 1.f);
    world.Tick(0.3);
    EXPECT_TRUE(a.animator->CurrentStateInfo().IsName("idle"));
}

// One frame of 1/60 s at speed 100 advances about 1.67 s, far past the 0.3 s clip. Both events
// must still fire and the scale must be exactly that of the last key. The speed is set before Play
// and has to survive it.
TEST_F(AnimatorTest, SpeedOfAHundredFinishesAPopupAnimationInOneFrame) {
    auto open = Clip(
        "open", 0.3f, {{0.1f, "Ping", ""}, {0.2f, "EventInvoked", "shown"}},
        {Curve("", CurveProperty::Scale, {{0, Vec3(0)}, {0.3f, Vec3(1)}}, Interpolation::Smooth)});
    AnimatorController c;
    c.AddState(State("Open", open));
    Use(c);
    a.animator->SetSpeed(100);
    a.animator->Play("Open");
    world.Tick(1 / 60.0);
    EXPECT_GE(a.animator->CurrentStateInfo().normalizedTime, 1.f);
    EXPECT_EQ(a.unit->transform().LocalScale(), Vec3(1));
    EXPECT_EQ(a.probe->pings, 1);
    EXPECT_EQ(a.probe->calls.size(), 1u);
}

TEST_F(AnimatorTest, PlayFromANormalisedTimeSkipsEarlierEvents) {
    auto clip = AttackClip();
    AnimatorController c;
    c.AddState(State("attack_A", clip));
    Use(c);
    // 0.6 of 0.5 s is 0.3 s, already past the hit at 0.25 s. The state does not loop, so the event
    // does not come round again. The new time can be read at once, before a frame has run.
    a.animator->Play(anim::StringToHash("attack_A"), 0, 0.6f);
    EXPECT_NEAR(a.animator->CurrentStateInfo().normalizedTime, 0.6f, 1e-6f);
    world.RunFrames(60);
    EXPECT_TRUE(a.probe->calls.empty());
}

TEST_F(AnimatorTest, AHandlerThatPlaysAnotherStateEndsTheOldStatesEvents) {
    auto clip = Clip("burst", 0.5f, {{0.1f, "EventInvoked", "1"}, {0.2f, "EventInvoked", "2"}});
    AnimatorController c;
    c.AddState(State("burst", clip));
    auto quiet = Clip("quiet", 1.f);
    c.AddState(State("quiet", quiet, true));
    Use(c);
    // The handler calls Play while the animator is still delivering this frame's events, so
    // delivery has to notice the change of state before it goes on to the next event.
    a.probe->onEvent = [&] { a.animator->Play("quiet"); };
    world.Tick(0.3); // both times passed, but the first handler switched states
    ASSERT_EQ(a.probe->calls.size(), 1u);
    EXPECT_EQ(a.probe->calls[0].arg, "1");
    EXPECT_TRUE(a.animator->CurrentStateInfo().IsName("quiet"));
}

TEST_F(AnimatorTest, CurvesMoveNamedChildrenLinearlyOrSmoothly) {
    // The last curve names a child the unit does not have; it must be passed over without keeping
    // the other two from being applied.
    auto clip =
        Clip("move", 1.f, {},
             {Curve("Body/Arm", CurveProperty::Position, {{0, Vec3(0)}, {1, Vec3(2, 0, 0)}}),
              Curve("Body", CurveProperty::Position,
                    {{0, Vec3(0)}, {0.5f, Vec3(0, 1, 0)}, {1, Vec3(0)}}, Interpolation::Smooth),
              Curve("Missing/Child", CurveProperty::Scale, {{0, Vec3(3)}})});
    AnimatorController c;
    c.AddState(State("move", clip));
    Use(c);
    // A quarter of the way, the arm's straight line from 0 to 2 gives 0.5. The body is halfway
    // through its first segment, 0 to 0.5 s, where the smooth curve also gives 0.5.
    world.Tick(0.25);
    Transform* body = a.unit->transform().Find("Body");
    EXPECT_NEAR(a.arm->LocalPosition().x, 0.5f, 1e-5f);
    float smoothAtQuarter = body->LocalPosition().y;
    EXPECT_NEAR(smoothAtQuarter, 0.5f, 1e-5f); // flat-tangent Hermite is symmetric
    world.Tick(0.1);
    EXPECT_GT(body->LocalPosition().y, 0.5f + 0.1f * 2 * 0.5f); // eases in faster than linear
    world.Tick(0.15);
    EXPECT_NEAR(body->LocalPosition().y, 1.f, 1e-5f); // through the middle key
}

// The pose written for a rotation key is math::Euler's rotation of it, for turns about any mix
// of axes (zero, negative, past a full turn).
TEST_F(AnimatorTest, RotationCurvesWriteTheEulerRotationOfTheirValue) {
    for (Vec3 degrees : {Vec3(0), Vec3(-8, 0, 0), Vec3(0, 18, 0), Vec3(0, 0, 4), Vec3(-160, 0, 10),
                         Vec3(10, -22, 0), Vec3(0, 350, -45), Vec3(30, 60, 90),
                         Vec3(-720.5f, 400, 1e-3f), Vec3(-0.f, 0, -0.f)}) {
        auto clip =
            Clip("pose", 1.f, {}, {Curve("Body/Arm", CurveProperty::Rotation, {{0, degrees}})});
        AnimatorController c;
        c.AddState(State("pose", clip));
        Use(c);
        world.Tick(0.1);
        // The comparison below is exact, so the expected value is normalised too; a pose equal
        // only within rounding would fail.
        Quat expected = glm::normalize(math::Euler(degrees));
        EXPECT_EQ(a.arm->LocalRotation(), expected)
            << degrees.x << " " << degrees.y << " " << degrees.z;
    }
}

// Bones are looked up once per state; one replaced since, or missing at first and made since,
// must be found when the state is entered again.
TEST(AnimatorBindingTest, AStateEnteredAgainAnimatesABoneReplacedOrAddedSince) {
    for (const char* bone : {"Arm", "Hand"}) { // the fixture has an arm, no hand
        World world;
        Animated u(world);
        auto clip = Clip(
            "reach", 0.5f, {},
            {Curve(std::string("Body/") + bone, CurveProperty::Position, {{0, Vec3(1, 0, 0)}})});
        auto idle = Clip("idle", 1.f);
        AnimatorController c;
        c.AddState(State("reach", clip));
        c.AddState(State("idle", idle, true));
        u.animator->SetController(&c);
        world.Tick(0.1);
        // The parent is fetched first because the arm may be destroyed below, after which `u.arm`
        // must not be used.
        Transform* body = u.arm->Parent();
        if (Transform* old = body->Find(bone)) {
            EXPECT_EQ(old->LocalPosition(), Vec3(1, 0, 0));
            // Destroyed at once, so the bone made below is the only child of that name when the
            // path is looked up again. For "Hand" nothing is found and this step is skipped.
            world.DestroyImmediate(&old->gameObject());
        }
        // Passing through another state makes the next Play a fresh entry, which is when bones are
        // looked up again.
        u.animator->Play("idle");
        world.Tick(0.1);
        Transform* made = &world.CreateObject(bone, body)->transform();
        u.animator->Play("reach");
        world.Tick(0.1);
        EXPECT_EQ(made->LocalPosition(), Vec3(1, 0, 0)) << bone;
    }
}

// The states' bindings share one array: a clip that gained curves since, or is gone, must be
// bound again without moving another state's bones.
TEST_F(AnimatorTest, AClipChangedSinceBindingLeavesTheOtherStatesBonesInPlace) {
    auto lift =
        Clip("lift", 1.f, {}, {Curve("Body/Arm", CurveProperty::Position, {{0, Vec3(0, 1, 0)}})});
    auto reach = Clip("reach", 1.f, {},
                      {Curve("Body/Arm", CurveProperty::Position, {{0, Vec3(2, 0, 0)}}),
                       Curve("Body", CurveProperty::Scale, {{0, Vec3(3)}})});
    AnimatorController c;
    c.AddState(State("lift", lift, true));
    c.AddState(State("reach", reach, true));
    Use(c);
    Transform* body = a.arm->Parent();
    // Checks both bones that reach moves, so bindings shifted by a single place would show as a
    // wrong arm position or body scale.
    auto playReach = [&] {
        a.animator->Play("reach");
        world.Tick(0.1);
        EXPECT_EQ(a.arm->LocalPosition(), Vec3(2, 0, 0));
        EXPECT_EQ(body->LocalScale(), Vec3(3));
    };

    // The clip had one curve when it was bound and now has two, so its old place in the shared
    // array is too small; writing the second binding there must not overwrite those of reach.
    lift->AddCurve(Curve("Body", CurveProperty::Position, {{0, Vec3(0, 0, 4)}}));
    a.animator->Play("lift");
    world.Tick(0.1);
    EXPECT_EQ(a.arm->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(body->LocalPosition(), Vec3(0, 0, 4));
    playReach();

    lift.reset(); // unloaded: the state has no clip now
    a.animator->Play("lift");
    world.Tick(0.1);
    // The arm still has the position that the last playReach gave it.
    EXPECT_EQ(a.arm->LocalPosition(), Vec3(2, 0, 0)); // nothing moved it
    playReach();
}

TEST_F(AnimatorTest, BadUseIsReportedAndIgnored) {
    LogCapture log;
    a.animator->Play("attack_A"); // no controller yet
    AnimatorController c;
    auto idle = Clip("idle", 1.f, {{0.5f, "NoSuchMethod", ""}});
    c.AddState(State("idle", idle, true));
    Use(c);
    a.animator->Play("nope");
    a.animator->Play(anim::StringToHash("idle"), 1); // only layer 0 exists
    a.animator->SetInteger("Missing", 3);
    a.animator->SetInteger("Missing", 4); // warned once
    // Passes the event at 0.5 s once and stops before the clip's second pass, so the unknown
    // method is reported a single time.
    world.RunSeconds(0.6);
    EXPECT_TRUE(a.animator->CurrentStateInfo().IsName("idle"));
    EXPECT_EQ(a.animator->GetInteger("Missing"), 0);
    // One warning each for Play without a controller, the unknown state, the layer, the missing
    // parameter and the missing method. Reading the missing parameter gives 0 and adds no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(AnimatorTest, BrokenTransitionsAreNamedAndDropped) {
    LogCapture log;
    AnimatorController c;
    c.SetPath("animations/broken.json");
    auto clip = Clip("a", 1.f);
    c.AddState(State("a", clip, true));
    c.AddTransition(Transition("a", "ghost", {}));
    c.AddTransition(Transition("*", "a", {{"nope", ConditionMode::Equals, 0}}));
    std::string error;
    // The error text holds the first fault, as a path into the file's data, while the log names
    // the file, which is why the path is set beforehand. Loading reports failure, but the
    // controller can still be compiled, without the two broken transitions.
    EXPECT_FALSE(c.OnLoaded(error));
    EXPECT_EQ(error, "/transitions/0/to: no state \"ghost\"");
    EXPECT_TRUE(log.Contains("animations/broken.json"));
    EXPECT_TRUE(c.Compile().transitions.empty());
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStill) {
    auto clip = AttackClip();
    AnimatorController c;
    c.AddState(State("attack_A", clip));
    Use(c);
    a.animator->SetEnabled(false);
    // One second would have carried the clip past its event and its end, so a time of exactly 0
    // shows that nothing advanced. Once enabled, it plays on from there and 0.3 s reaches the hit
    // at 0.25 s.
    world.RunSeconds(1);
    EXPECT_EQ(a.animator->CurrentStateInfo().normalizedTime, 0.f);
    a.animator->SetEnabled(true);
    world.Tick(0.3);
    EXPECT_EQ(a.probe->calls.size(), 1u);
}

TEST(NameHashTest, IsFnv1a32AsSignedInteger) {
    // Checked while compiling, so the hash must stay usable in constant expressions. The unsigned
    // 32-bit result is reinterpreted as signed: 0xe40c292c, the hash of "a", becomes -468965076.
    static_assert(anim::StringToHash("") == int32_t(2166136261u));
    static_assert(anim::StringToHash("a") == int32_t(0xe40c292cu));
    static_assert(anim::StringToHash("foobar") == int32_t(0xbf9cf968u));
    EXPECT_NE(anim::StringToHash("attack_A"), anim::StringToHash("attack_A_mirror"));
}

} // namespace
} // namespace engine::test
