// input.tap and input.drag drive the pointer in reference units; bad arguments run nothing.
#include "engine/console/console.h"
#include "engine/console_commands/input_commands.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class InputCommandsTest : public ::testing::Test {
protected:
    // The screen is half the reference size in each direction, so a mix-up of screen and reference
    // units shows in the numbers. The console is reset before the commands are registered, and
    // again in TearDown, so that no test inherits commands from another.
    void SetUp() override {
        Screen::SetHeadlessSize(Vec2(540, 960));
        Console::ResetForTests();
        RegisterInputCommands();
    }
    void TearDown() override {
        Console::ResetForTests();
        Screen::SetHeadlessSize(Screen::REFERENCE_SIZE);
    }
    World world;
};

} // namespace

TEST_F(InputCommandsTest, TapAndDragMoveThePointerInReferenceUnits) {
    // Execute only queues the gesture; the pointer changes in the frames that follow. The point
    // 540, 960 lands at 270, 480 on the half-size screen.
    ASSERT_TRUE(Console::Execute("input.tap 540 960"));
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(270, 480));
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    ASSERT_TRUE(Console::Execute("input.drag 0 0 1080 1920 0.1"));
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MouseReferencePosition(), Vec2(0, 0));
    while (!ScriptedInput::Of(world).IsIdle()) world.Frame();
    // The release is the gesture's last frame, so it can still be read when the loop stops; one
    // more frame would clear it.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MouseReferencePosition(), Vec2(1080, 1920));
}

TEST_F(InputCommandsTest, BadArgumentsAreRefusedAndNothingIsQueued) {
    LogCapture log;
    // In turn: a missing coordinate, words for numbers, a negative duration, and a value that
    // parses as a float but is no position.
    for (const char* line :
         {"input.tap 10", "input.tap a b", "input.drag 0 0 1 1 -2", "input.tap nan 3"})
        EXPECT_FALSE(Console::Execute(line)) << line;
    EXPECT_TRUE(ScriptedInput::Of(world).IsIdle());
    EXPECT_TRUE(log.Contains("0 or more"));
}
