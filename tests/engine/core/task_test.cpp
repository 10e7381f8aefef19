/*
 * Checks coroutine tasks owned by a behaviour: when each step runs, what ends a task early and
 * when its frame is destroyed. The fixture supplies a world with one object and one behaviour, and
 * most of the coroutines write to a shared log whose entries the tests compare. StartTask runs a
 * task up to its first wait; after that, advancing the world moves it on. The last test covers the
 * world's timers, which need no behaviour.
 */
#include "engine/core/task.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Behaviour {};

struct TaskTest : ::testing::Test {
    std::vector<std::string> log; // outlives the world: task frames write to it when destroyed
    World world;
    // These initializers run in declaration order: the object needs the world, and the behaviour
    // needs the object.
    GameObject* object = world.CreateObject("host");
    Host* host = object->AddComponent<Host>();
};

// The coroutine frame keeps only a reference to the log, so the log must live as long as the frame
// does.
Task Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame{};
    log.push_back("second");
    co_await WaitForSeconds{0.5f};
    log.push_back("after wait");
}

TEST_F(TaskTest, FirstStepRunsInsideStartAndLaterStepsFollowFrames) {
    TaskHandle h = host->StartTask(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(host->IsTaskRunning(h));
    world.Frame();
    EXPECT_EQ(log.back(), "second");
    // The frame above has begun the 0.5 s wait. 0.45 s falls short of it, and the further 0.1 s
    // makes 0.55 s and passes it.
    world.RunSeconds(0.45);
    EXPECT_EQ(log.back(), "second");
    world.RunSeconds(0.1);
    EXPECT_EQ(log.back(), "after wait");
    EXPECT_FALSE(host->IsTaskRunning(h));
}

Task SetAfterScaled(bool& flag) {
    co_await WaitForSeconds{0.2f};
    flag = true;
}
Task SetAfterRealtime(bool& flag) {
    co_await WaitForSecondsRealtime{0.2f};
    flag = true;
}

TEST_F(TaskTest, ScaledWaitPausesWithTimeScaleButRealtimeWaitDoesNot) {
    bool scaled = false, real = false;
    host->StartTask(SetAfterScaled(scaled));
    host->StartTask(SetAfterRealtime(real));
    Time::SetTimeScale(0);
    // With the scale at 0 a full second passes without advancing the scaled wait, so that one
    // still needs its whole 0.2 s after the scale returns to 1.
    world.RunSeconds(1);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    world.RunSeconds(0.25);
    EXPECT_TRUE(scaled);
}

Task SetWhenOpen(const bool& open, bool& done) {
    // The predicate reads the caller's variable through a reference, so it sees a change made
    // while the task is suspended.
    co_await WaitUntil{[&open] { return open; }};
    done = true;
}

TEST_F(TaskTest, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
    bool open = false, done = false;
    host->StartTask(SetWhenOpen(open, done));
    world.RunFrames(3);
    EXPECT_FALSE(done);
    open = true;
    world.Frame();
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, StopEndsTheTaskWithNoFurtherCode) {
    TaskHandle h = host->StartTask(Steps(log));
    host->StopTask(h);
    world.RunSeconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

// Its destructor leaves a log entry when the coroutine holding it ends or is destroyed in
// mid-wait, which makes the end of a task visible.
struct Tracker {
    std::vector<std::string>* log;
    ~Tracker() { log->push_back("frame destroyed"); }
};

Task Forever(std::vector<std::string>& log) {
    Tracker t{&log};
    while (true) {
        log.push_back("tick");
        co_await NextFrame{};
    }
}

TEST_F(TaskTest, DeactivatingOrDestroyingTheOwnerEndsItsTasks) {
    host->StartTask(Forever(log));
    object->SetActive(false);
    // Checked before any further frame runs: deactivating destroys the task's frame at once.
    EXPECT_EQ(log.back(), "frame destroyed");
    world.RunFrames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 1);
    object->SetActive(true);
    // The new task logs "tick" last, so the final "frame destroyed" must come from this task and
    // not from the first.
    host->StartTask(Forever(log));
    world.Destroy(object);
    world.Frame();
    EXPECT_EQ(log.back(), "frame destroyed");
}

TEST_F(TaskTest, DisablingTheBehaviourKeepsItsTasks) {
    host->StartTask(Forever(log));
    host->SetEnabled(false);
    world.RunFrames(2);
    // One tick inside StartTask and one in each of the two frames.
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 3);
}

Task Inner(std::vector<std::string>& log) {
    Tracker t{&log};
    log.push_back("inner start");
    co_await WaitForSeconds{0.1f};
    log.push_back("inner end");
}

Task Outer(std::vector<std::string>& log) {
    // The inner task starts within the same step, so "inner start" is in the log before StartTask
    // returns.
    co_await Inner(log);
    log.push_back("outer resumed");
}

TEST_F(TaskTest, OuterResumesWhenInnerEndsAndStoppingOuterStopsInner) {
    host->StartTask(Outer(log));
    EXPECT_EQ(log.back(), "inner start");
    world.RunSeconds(0.2);
    // Inner's locals are destroyed as its body ends, which puts "frame destroyed" ahead of "outer
    // resumed".
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "frame destroyed",
                                             "outer resumed"}));
    log.clear();
    TaskHandle h = host->StartTask(Outer(log));
    host->StopTask(h);
    world.RunSeconds(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "frame destroyed"}));
}

Task DeactivateOwnObject(GameObject* object, std::vector<std::string>& log) {
    co_await NextFrame{};
    object->SetActive(false);
    // Deactivating does not cut off the running step; the task goes on to its next co_await and is
    // not resumed from there.
    log.push_back("rest of step");
    co_await NextFrame{};
    log.push_back("never");
}

TEST_F(TaskTest, TaskThatDeactivatesItsOwnObjectEndsAfterItsStep) {
    host->StartTask(DeactivateOwnObject(object, log));
    world.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"rest of step"}));
}

// Tasks started again and again (attacks, routes) must not allocate once warm: an ended task's
// frame is taken by the next task of its size.
TEST_F(TaskTest, EndedTaskFrameIsReusedByTheNextTask) {
    Task first = Steps(log);
    // The address is noted before the move, since StartTask takes the task over.
    void* frame = first.GetHandle().address();
    host->StartTask(std::move(first));
    world.RunSeconds(1);
    ASSERT_EQ(log.back(), "after wait");
    // The same coroutine needs a frame of the same size. This task is never started; only its
    // address matters.
    Task second = Steps(log);
    EXPECT_EQ(second.GetHandle().address(), frame);
}

TEST_F(TaskTest, TimersFireOnceAndCanBeCancelled) {
    int fired = 0;
    TimerHandle a = world.StartTimer(0.3f, [&] { ++fired; });
    // Adds 10 rather than 1, so a cancelled timer that still fired would show as 11.
    TimerHandle b = world.StartTimer(0.3f, [&] { fired += 10; });
    b.Cancel();
    EXPECT_TRUE(a.IsActive());
    world.RunSeconds(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(a.IsActive());
}

} // namespace
