// Scripted gestures reach the input state frame by frame, in reference units.
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A copy of what one frame showed. Input answers for the current frame only, so a test that
// compares frames has to keep these. The position is in screen units, not reference units.
struct FrameSeen {
    bool down, held, up;
    Vec2 position;
};

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetHeadlessSize(Vec2(540, 960)); } // half the reference
    void TearDown() override { Screen::SetHeadlessSize(Screen::REFERENCE_SIZE); }

    // Runs exactly one frame and records it, so the number of calls is the number of frames a
    // gesture took.
    FrameSeen Step() {
        world.Frame();
        return FrameSeen{Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                         Input::GetMouseButtonUp(0), Input::MousePosition()};
    }

    World world;
    ScriptedInput& scripted = ScriptedInput::Of(world);
};

} // namespace

TEST_F(ScriptedInputTest, TapPressesThenReleasesInTheNextFrameAtTheScreenPoint) {
    scripted.Tap(Vec2(540, 960));
    FrameSeen first = Step();
    EXPECT_TRUE(first.down && first.held && !first.up);
    // Half the tapped reference point, because the screen is half the reference size; the next
    // line reads the same point converted back.
    EXPECT_EQ(first.position, Vec2(270, 480));
    EXPECT_EQ(Input::MouseReferencePosition(), Vec2(540, 960));
    FrameSeen second = Step();
    EXPECT_TRUE(!second.down && !second.held && second.up);
    EXPECT_TRUE(scripted.IsIdle());
    EXPECT_FALSE(Input::MousePresent()) << "a scripted finger leaves the screen on release";
}

TEST_F(ScriptedInputTest, DragMovesOverItsDurationAndReleasesTheFrameAfterArriving) {
    // Lets a frame count for up to a second, so steps of 1/60 s are not shortened and the frame
    // numbers below hold.
    world.GetTime().maximumDeltaTime = 1.f;
    const float seconds = 0.5f; // 30 frames of 1/60 s
    scripted.Drag(Vec2(0, 100), Vec2(1080, 100), seconds);

    FrameSeen press = Step();
    EXPECT_TRUE(press.down);
    EXPECT_EQ(press.position, Vec2(0, 50));

    std::vector<FrameSeen> moves;
    // Stops at the first frame that is not held. That release frame has been run but not stored,
    // so `moves` has only the drag itself, and the Input reads after the loop still describe the
    // release.
    for (FrameSeen f = Step(); f.held; f = Step()) moves.push_back(f);
    // 0.5 s at 60 frames a second. An ASSERT, since the checks below index into the list.
    ASSERT_EQ(moves.size(), 30u);
    for (size_t i = 1; i < moves.size(); ++i)
        EXPECT_GT(moves[i].position.x, moves[i - 1].position.x);
    // Index 14 is the 15th move of 30, so the pointer has covered half of the 540 across the
    // screen.
    EXPECT_NEAR(moves[14].position.x, 270.f, 1e-2f) << "half way after half the time";
    EXPECT_EQ(moves.back().position, Vec2(540, 50));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(540, 50));
    EXPECT_TRUE(scripted.IsIdle());
}

TEST_F(ScriptedInputTest, GesturesRunOneAfterAnotherWithoutSharingAFrame) {
    scripted.Tap(Vec2(100, 100));
    scripted.Key(KeyCode::LeftShift, true);
    scripted.WaitFrames(2);
    scripted.Tap(Vec2(200, 200));
    std::vector<FrameSeen> frames;
    std::vector<bool> shift;
    // The frames fall out as 0 and 1 for the first tap, 2 for the key, 3 and 4 for the wait, and 5
    // and 6 for the second tap: seven in all.
    while (!scripted.IsIdle()) {
        frames.push_back(Step());
        shift.push_back(Input::GetKey(KeyCode::LeftShift));
    }
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_TRUE(frames[0].down);
    EXPECT_TRUE(frames[1].up);
    // The key waits for the tap to finish and does not slip into its release frame.
    EXPECT_FALSE(shift[1]);
    EXPECT_TRUE(shift[2]);
    EXPECT_FALSE(frames[3].held || frames[4].held);
    EXPECT_TRUE(frames[5].down);
    EXPECT_EQ(frames[5].position, Vec2(100, 100));
    EXPECT_TRUE(frames[6].up);
}
