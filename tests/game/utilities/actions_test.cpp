/*
 * Fires action components directly and checks what comes of it: counts or letters left by callback
 * actions, captured log lines, the global time scale, or the state of scene objects. Wrapping
 * actions get their targets through their reference fields before the fire, as content would set
 * them. Timed cases then move the virtual clock with Run or world.Frame, since timers and pauses
 * end during frames and not inside Fire. The time scale and the random generator are global, so
 * tests that draw random values seed the generator first, and log captures are opened before the
 * fire they check.
 */
#include "utilities_fixture.h"

#include "game/utilities/flow_actions.h"
#include "game/utilities/hit_pause_action.h"
#include "game/utilities/scene_actions.h"

#include "engine/anim/animation_clip.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using ActionsTest = UtilitiesTest;

TEST_F(ActionsTest, TheBaseAndTheDebugActionWriteTheirLines) {
    engine::LogCapture log;
    Add<ActionBase>("Plain").Fire();
    auto* parent = Object("Decor");
    // The child is created under Decor so that the expected line proves the action writes its
    // object's whole path, parent first, and not just its own name.
    Object("Sway", parent)->AddComponent<DebugAction>()->Fire();
    EXPECT_TRUE(log.Contains("Override ActionBase!"));
    EXPECT_TRUE(log.Contains("Action is firing on Decor/Sway"));
}

TEST_F(ActionsTest, SeriesFiresInOrderAndAnEmptyEntryIsReportedNotFatal) {
    std::vector<std::string> order;
    auto& series = Add<SeriesAction>("Series");
    for (const char* name : {"A", "B"}) {
        auto& step = Add<CallbackAction>(name);
        // The name is captured by value because the loop variable changes before the series fires;
        // the order list is captured by reference and must outlive the steps' use of it.
        step.Init([&order, name] { order.push_back(name); });
        series._actions.emplace_back(&step);
    }
    // The empty entry follows two good ones, so both must have fired by the time it is reported.
    // The report names the object and the field, which lets an author find the gap in the content.
    series._actions.emplace_back(nullptr);
    engine::LogCapture log;
    series.Fire();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(log.Contains("SeriesAction on 'Series': _actions entry is not set"));
}

struct OnceCase {
    bool usedAtStart;
    int expectedFires;
};
// The case comes in through WithParamInterface, not TestWithParam, because the fixture already
// brings the test base class and a second one would clash.
class OnceActionTest : public ActionsTest, public ::testing::WithParamInterface<OnceCase> {};

// With IsUsed false the first of three fires goes through and sets the flag, which stops the other
// two: 1 fire. With IsUsed already true none goes through: 0. The flag ends true either way.
TEST_P(OnceActionTest, FiresOnTheFirstFireOnlyUnlessAuthoredAsUsed) {
    auto counter = Counter();
    auto& once = Add<OnceAction>("Once");
    once._action.Reset(counter.action);
    once.IsUsed = GetParam().usedAtStart;
    for (int i = 0; i < 3; ++i) once.Fire();
    EXPECT_EQ(*counter.fires, GetParam().expectedFires);
    EXPECT_TRUE(once.IsUsed);
}
INSTANTIATE_TEST_SUITE_P(StartValues, OnceActionTest,
                         ::testing::Values(OnceCase{false, 1}, OnceCase{true, 0}));

// Three fires give E, D, E: an odd count ends on the enabled action, with IsToggled true.
TEST_F(ActionsTest, ToggleAlternatesStartingWithTheEnabledAction) {
    std::string seen;
    auto& on = Add<CallbackAction>("On");
    on.Init([&] { seen += "E"; });
    auto& off = Add<CallbackAction>("Off");
    off.Init([&] { seen += "D"; });
    auto& toggle = Add<ToggleAction>("Toggle");
    toggle._enabledAction.Reset(&on);
    toggle._disabledAction.Reset(&off);
    for (int i = 0; i < 3; ++i) toggle.Fire();
    EXPECT_EQ(seen, "EDE");
    EXPECT_TRUE(toggle.IsToggled);
}

TEST_F(ActionsTest, CooldownLetsThroughOnlyOncePerDelayOfGameTime) {
    auto counter = Counter();
    auto& cooldown = Add<CooldownAction>("Cooldown");
    cooldown._action.Reset(counter.action);
    cooldown.Delay = 2;
    cooldown.Fire(); // t = 0
    Run(1);
    cooldown.Fire(); // t = 1: cooling down
    EXPECT_EQ(*counter.fires, 1);
    // Run counts unscaled seconds, so it still finishes at time scale 0. Had the cooldown counted
    // them too, it would have ended during this pause, at 1 + 3 = 4 s against a delay of 2, and
    // the check after it would fail.
    engine::Time::SetTimeScale(0);
    Run(3); // a paused game holds the cooldown
    EXPECT_TRUE(cooldown.IsInCooldown);
    // The scale must be back at 1 before the next Run, or game time would stay at 1 s and the last
    // fire would still be blocked.
    engine::Time::SetTimeScale(1);
    Run(1.5);
    cooldown.Fire(); // 2.5 s of game time
    EXPECT_EQ(*counter.fires, 2);
}

TEST_F(ActionsTest, ClearCooldownLetsTheNextFireThroughAndTheOldTimerCannotCutTheNewOneShort) {
    auto counter = Counter();
    auto& cooldown = Add<CooldownAction>("Cooldown");
    cooldown._action.Reset(counter.action);
    cooldown.Delay = 2;
    cooldown.Fire();
    // Clearing must also cancel the running timer, not just reset the flag, or that timer would
    // end the cooldown started by the next fire.
    cooldown.ClearCooldown();
    Run(1);
    cooldown.Fire(); // new cooldown until t = 3
    Run(1.5);        // t = 2.5: the first fire's timer would have ended it at 2
    cooldown.Fire();
    // The fires at t = 0 and t = 1 went through; the one at 2.5 is blocked because the second
    // cooldown lasts until 1 + 2 = 3.
    EXPECT_EQ(*counter.fires, 2);
    EXPECT_TRUE(cooldown.IsInCooldown);
}

TEST_F(ActionsTest, CooldownAuthoredAsCoolingWaitsForClearCooldown) {
    auto counter = Counter();
    auto& cooldown = Add<CooldownAction>("Cooldown");
    cooldown._action.Reset(counter.action);
    // Setting the flag directly starts no timer, so five seconds change nothing and ClearCooldown
    // is what opens the action.
    cooldown.IsInCooldown = true;
    Run(5);
    cooldown.Fire();
    EXPECT_EQ(*counter.fires, 0);
    cooldown.ClearCooldown();
    cooldown.Fire();
    EXPECT_EQ(*counter.fires, 1);
}

// Fires at 0 and 0.5 with a delay of 1 are due at 1 and 1.5. A single shared timer would fail
// here: restarted by the second fire, it would give 0 at t = 1.05; ignoring that fire, it would
// give 1 at t = 1.55.
TEST_F(ActionsTest, DelayedFiresKeepTheirOwnTimers) {
    auto counter = Counter();
    auto& delayed = Add<DelayedAction>("Delayed");
    delayed._action.Reset(counter.action);
    delayed._delay = 1;
    delayed.Fire();
    Run(0.5);
    delayed.Fire();
    Run(0.55); // t = 1.05: the first is due
    EXPECT_EQ(*counter.fires, 1);
    Run(0.5); // t = 1.55: the second
    EXPECT_EQ(*counter.fires, 2);
}

TEST_F(ActionsTest, DestroyingADelayedActionDropsItsPendingTimers) {
    // The counter sits on an object of its own and survives the destroy, so a timer left running
    // would still show up in the count.
    auto counter = Counter();
    auto& delayed = Add<DelayedAction>("Delayed");
    delayed._action.Reset(counter.action);
    delayed.Fire();
    engine::Destroy(&delayed.gameObject());
    Run(2);
    EXPECT_EQ(*counter.fires, 0);
}

// The cooldown's timer points at the action: destroyed first, its end would write into freed
// memory (caught by the sanitizers).
TEST_F(ActionsTest, DestroyingACoolingActionDropsItsTimer) {
    auto& cooldown = Add<CooldownAction>("Cooldown");
    cooldown.Delay = 1;
    cooldown.Fire();
    // Makes sure a cooldown is really pending when the object goes; without one the rest would
    // pass having tested nothing.
    ASSERT_TRUE(cooldown.IsInCooldown);
    engine::Destroy(&cooldown.gameObject());
    Run(2);
    SUCCEED();
}

// The length of the scale list also sets how many frames the test runs.
struct PauseCase {
    int frames;
    std::vector<float> scaleAfterEachFrame;
};
class HitPauseTest : public ActionsTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(HitPauseTest, FreezesGameTimeForItsFramesAndNeverLeavesItAtZero) {
    auto& pause = Add<HitPauseAction>("HitPause");
    pause._framesToPause = GetParam().frames;
    world.Frame();
    pause.Fire();
    std::vector<float> scales;
    for (size_t i = 0; i < GetParam().scaleAfterEachFrame.size(); ++i) {
        // Sampled before the frame, so a pause of 3 reads 0 right after the fire and after one and
        // two updates, then 1 after the third. A pause of 0 must not freeze time even for the
        // first sample.
        scales.push_back(engine::Time::TimeScale());
        world.Frame();
    }
    EXPECT_EQ(scales, GetParam().scaleAfterEachFrame);
    // The loop ran one more frame after its last sample, so this also shows that the scale stays
    // at 1 once resumed.
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}
// The first entry is the scale right after the fire; each later one after one more update.
INSTANTIATE_TEST_SUITE_P(Frames, HitPauseTest,
                         ::testing::Values(PauseCase{0, {1, 1}}, PauseCase{1, {0, 1}},
                                           PauseCase{3, {0, 0, 0, 1}}));

TEST_F(ActionsTest, DisablingAHitPauseMidwayResumesTime) {
    auto& pause = Add<HitPauseAction>("HitPause");
    pause._framesToPause = 10;
    pause.Fire();
    world.Frame();
    // Nine of the ten frames are still to come, and a disabled action gets no more updates to
    // count them. The scale must therefore be restored by the disabling itself, which is why no
    // frame runs before the check.
    pause.gameObject().SetActive(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

// Both bounds are inclusive. Percentages outside 0 to 100 act as the nearest end: -5 gives no
// fires and 150 gives all 1000.
struct ChanceCase {
    int percentage;
    int minFires, maxFires; // of 1000 fires
};
class RandomChanceTest : public ActionsTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(RandomChanceTest, FiresWithItsPercentage) {
    // A fixed seed makes the count repeatable. The bounds leave room for another sequence: 50
    // percent expects 500 fires with a deviation of about 16, so 440 to 560 is wide.
    engine::Random::SetSeed(11);
    auto counter = Counter();
    auto& chance = Add<RandomChanceAction>("Chance");
    chance._action.Reset(counter.action);
    chance.PercentageChance = GetParam().percentage;
    for (int i = 0; i < 1000; ++i) chance.Fire();
    EXPECT_GE(*counter.fires, GetParam().minFires);
    EXPECT_LE(*counter.fires, GetParam().maxFires);
}
INSTANTIATE_TEST_SUITE_P(Chances, RandomChanceTest,
                         ::testing::Values(ChanceCase{0, 0, 0}, ChanceCase{-5, 0, 0},
                                           ChanceCase{1, 1, 30}, ChanceCase{50, 440, 560},
                                           ChanceCase{100, 1000, 1000},
                                           ChanceCase{150, 1000, 1000}));

TEST_F(ActionsTest, RandomSampleReachesEveryEntryAndAnEmptyListOnlyReports) {
    engine::Random::SetSeed(3);
    auto& sample = Add<RandomSampleAction>("Sample");
    std::vector<std::shared_ptr<int>> fires;
    for (int i = 0; i < 3; ++i) {
        auto counter = Counter("Entry" + std::to_string(i));
        sample._actions.emplace_back(counter.action);
        fires.push_back(counter.fires);
    }
    for (int i = 0; i < 300; ++i) sample.Fire();
    // An even choice gives about 100 fires per entry, so more than 60 tolerates chance but catches
    // a neglected entry. The sum of 300 proves that one fire runs exactly one entry.
    for (auto& f : fires) EXPECT_GT(*f, 60);
    EXPECT_EQ(*fires[0] + *fires[1] + *fires[2], 300);

    sample._actions.clear();
    engine::LogCapture log;
    sample.Fire();
    EXPECT_TRUE(log.Contains("_actions is empty"));
}

TEST_F(ActionsTest, ShiftSplitterFollowsTheShiftKeys) {
    std::string seen;
    auto& shift = Add<CallbackAction>("Shift");
    shift.Init([&] { seen += "S"; });
    auto& standard = Add<CallbackAction>("Standard");
    standard.Init([&] { seen += "N"; });
    auto& splitter = Add<ShiftSplitterAction>("Splitter");
    splitter._shiftAction.Reset(&shift);
    splitter._standardAction.Reset(&standard);
    splitter.Fire();
    for (auto key : {engine::KeyCode::LeftShift, engine::KeyCode::RightShift}) {
        engine::ScriptedInput::Of(world).Key(key, true);
        world.Frame();
        splitter.Fire();
        // The left key is released, with a frame to take effect, before the right one goes down,
        // so each S comes from one key alone. The last fire shows the return to the standard
        // action.
        engine::ScriptedInput::Of(world).Key(key, false);
        world.Frame();
    }
    splitter.Fire();
    EXPECT_EQ(seen, "NSSN");
}

TEST_F(ActionsTest, SceneObjectActionsActivateAndDestroy) {
    auto* door = Object("Door");
    auto* a = Object("A");
    auto* b = Object("B");
    auto& hide = Add<SetActiveAction>("Hide");
    hide._sceneObject.Reset(door);
    hide._value = false;
    hide.Fire();
    EXPECT_FALSE(door->ActiveSelf());
    auto& destroy = Add<DestroySceneObjectsAction>("Clear");
    // The null between the two objects must be skipped without stopping the loop, or B would be
    // left standing.
    destroy._sceneObjects = {engine::Ref<engine::GameObject>(a), nullptr,
                             engine::Ref<engine::GameObject>(b)};
    destroy.Fire();
    // Destruction is deferred: right after the fire the objects exist and are only marked. After
    // the frame A is looked up by name, because its pointer may no longer be valid.
    EXPECT_TRUE(a->IsDestroyRequested() && b->IsDestroyRequested());
    world.Frame();
    EXPECT_EQ(world.FindObject("A"), nullptr);
}

TEST_F(ActionsTest, SpawnPlacesTheCloneAtTheActionAndCanAttachAndExpireIt) {
    auto& spawn = Add<SpawnTemplateAction>("Spawner");
    spawn.transform().SetPosition({2, 0, 3});
    spawn._template.Reset(engine::Assets::Load<engine::Template>("templates/decor/Rock.json"));
    ASSERT_TRUE(spawn._template);
    // Attached clones become children of the spawner, so its child count shows both the clone's
    // arrival and its end after 0.5 s.
    spawn._attachToSelf = true;
    spawn.IsTemporary = true;
    spawn.TemporaryLifespan = 0.5f;
    spawn.Fire();
    ASSERT_EQ(spawn.transform().ChildCount(), 1u);
    engine::Transform* clone = spawn.transform().GetChild(0);
    EXPECT_EQ(clone->Position(), engine::Vec3(2, 0, 3));
    Run(0.6);
    EXPECT_EQ(spawn.transform().ChildCount(), 0u);
}

TEST_F(ActionsTest, RandomPositionStaysInsideItsBoxAndDefaultsToItsOwnObject) {
    engine::Random::SetSeed(5);
    auto& move = Add<RandomPositionAction>("Firefly");
    // Equal z bounds pin that axis, so z must come out as exactly 0 while x and y vary.
    move._positionMin = {-1, 2, 0};
    move._positionMax = {1, 3, 0};
    world.Frame(); // first frame: the empty target becomes the action's own object
    for (int i = 0; i < 50; ++i) {
        move.Fire();
        engine::Vec3 p = move.transform().LocalPosition();
        ASSERT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 2 && p.y <= 3 && p.z == 0) << p.x << p.y;
    }
}

TEST_F(ActionsTest, SendAuthoredEventInvokesItsList) {
    auto& send = Add<SendAuthoredEventAction>("Send");
    int heard = 0;
    send._onFire.AddListener([&] { ++heard; });
    send.Fire();
    send.Fire();
    EXPECT_EQ(heard, 2);
}

TEST_F(ActionsTest, QueueAnimationStartsTheClipWhenTheCurrentOneEnds) {
    auto* object = world.CreateObject("Chest", nullptr, nullptr, true);
    auto* player = object->AddComponent<engine::Animation>();
    player->SetPlayAutomatically(false);
    player->AddClip(
        engine::Assets::Load<engine::AnimationClip>("animations/weapons/weapon_merge.json"));
    player->AddClip(
        engine::Assets::Load<engine::AnimationClip>("animations/weapons/weapon_pickup.json"));
    // The tree is activated after automatic play is off and the clips are in, leaving the explicit
    // Play below to start the merge clip.
    world.ActivateTree(object);
    auto& queue = Add<QueueAnimationAction>("Queue");
    queue._animation.Reset(player);
    queue._animationName = "weapon_pickup";
    ASSERT_TRUE(player->Play("weapon_merge"));
    queue.Fire();
    world.Frame();
    // Queueing must not cut into the running clip; the switch comes when the merge clip ends,
    // within the run that follows.
    EXPECT_TRUE(player->IsPlaying("weapon_merge"));
    Run(0.5); // the merge clip lasts 0.45 s
    EXPECT_TRUE(player->IsPlaying("weapon_pickup"));
}

} // namespace
} // namespace game::test
