/*
 * Checks the timing of asynchronous operations, run alone or as a list by an executor. LogFrames
 * writes the current frame number into the fixture's log at its start and end, so one vector shows
 * both the order and the length of several operations. The tests start a task on the host
 * component, step the world by hand where time has to pass, and ask the host whether the task
 * still runs.
 */
#include "game/flow/async_operation.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

struct Host : engine::Behaviour {};

// Records when it starts and ends; lasts `frames` frames.
engine::Task LogFrames(std::vector<std::string>* log, std::string name, int frames) {
    // StartTask runs the body up to its first wait, so this entry is made inside that call. With
    // frames at 0 there is no wait and both entries carry the same frame.
    log->push_back(name + " start@" + std::to_string(engine::Time::FrameCount()));
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    log->push_back(name + " end@" + std::to_string(engine::Time::FrameCount()));
}

class FramesOperation final : public IAsyncOperation {
public:
    FramesOperation(std::vector<std::string>& log, std::string name, int frames)
        : _log(log), _name(std::move(name)), _frames(frames) {}
    engine::Task Load() override { return LogFrames(&_log, _name, _frames); }

private:
    std::vector<std::string>& _log;
    std::string _name;
    int _frames;
};

class OperationsTest : public ::testing::Test {
protected:
    engine::World world;
    // Uses world in its initializer, so it must stay declared after it.
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(OperationsTest, ExecutorStartsEachOperationWhenThePreviousEnds) {
    OperationExecutor executor;
    auto handle = host->StartTask(executor.Execute({
        std::make_shared<FramesOperation>(log, "a", 2),
        std::make_shared<FramesOperation>(log, "b", 0),
        std::make_shared<FramesOperation>(log, "c", 1),
    }));
    world.RunFrames(4);
    // a waits through frames 1 and 2. b has no wait, so c also starts in frame 2, and its single
    // wait ends in frame 3.
    EXPECT_EQ(log, (std::vector<std::string>{"a start@0", "a end@2", "b start@2", "b end@2",
                                             "c start@2", "c end@3"}));
    EXPECT_FALSE(host->IsTaskRunning(handle));
}

TEST_F(OperationsTest, EmptyListEndsAtOnce) {
    OperationExecutor executor;
    auto handle = host->StartTask(executor.Execute({}));
    EXPECT_FALSE(host->IsTaskRunning(handle));
}

TEST_F(OperationsTest, ActionOperationCallsAtOnceThenTakesOneFrame) {
    int calls = 0;
    ActionOperation op([&] { ++calls; });
    auto handle = host->StartTask(op.Load());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(host->IsTaskRunning(handle));
    world.Frame();
    EXPECT_FALSE(host->IsTaskRunning(handle));
    EXPECT_EQ(calls, 1);
}

TEST_F(OperationsTest, FuncOperationWaitsForTheReturnedTask) {
    auto op = std::make_shared<FuncOperation>([this] { return LogFrames(&log, "inner", 2); });
    auto handle = host->StartTask(OperationExecutor().Execute({op}));
    world.RunFrames(1);
    EXPECT_TRUE(host->IsTaskRunning(handle));
    world.RunFrames(1);
    EXPECT_FALSE(host->IsTaskRunning(handle));
    EXPECT_EQ(log, (std::vector<std::string>{"inner start@0", "inner end@2"}));
}

} // namespace
} // namespace game
