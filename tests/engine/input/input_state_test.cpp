// Pointer, keys and named buttons as a frame sees them, from queued events.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class InputStateTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world because it is looked up from it.
    InputService& input = InputService::Of(world);
};

// The expected state of the pointer in one frame. The press frame has both `down` and `held` set;
// the release frame has `up` set and `held` already clear.
struct Expect {
    bool down, held, up;
};

void ExpectPointer(const Expect& e, const char* when) {
    EXPECT_EQ(Input::GetMouseButtonDown(0), e.down) << when;
    EXPECT_EQ(Input::GetMouseButton(0), e.held) << when;
    EXPECT_EQ(Input::GetMouseButtonUp(0), e.up) << when;
}

} // namespace

TEST_F(InputStateTest, PointerIsPressedHeldAndReleasedInTheFramesOfItsEvents) {
    // Queuing alone changes nothing that Input reports; the next world frame takes the event in.
    input.QueuePointerDown(Vec2(10, 20));
    world.Frame();
    ExpectPointer({true, true, false}, "press frame");
    EXPECT_EQ(Input::MousePosition(), Vec2(10, 20));

    input.QueuePointerMove(Vec2(30, 40));
    world.Frame();
    ExpectPointer({false, true, false}, "held frame");
    EXPECT_EQ(Input::MousePosition(), Vec2(30, 40));

    input.QueuePointerUp(Vec2(35, 45));
    world.Frame();
    ExpectPointer({false, false, true}, "release frame");
    EXPECT_EQ(Input::MousePosition(), Vec2(35, 45));

    // With no new event the release is gone again: `down` and `up` each last a single frame.
    world.Frame();
    ExpectPointer({false, false, false}, "after");
}

// A slow frame gets a quick drag and the next press at once: each press and release is seen in
// a frame of its own, in order, with the pointer where it was at that event, and the release
// only after a frame that saw the pointer arrive.
TEST_F(InputStateTest, PressAndReleaseInOneFrameAreSeenInTheirOwnFramesInOrder) {
    // The four events spread over four frames: press at 1,1; move to 2,2; release; press at 4,4.
    // The fifth frame has nothing left to take and shows the pointer simply held.
    input.QueuePointerDown(Vec2(1, 1));
    input.QueuePointerMove(Vec2(2, 2));
    input.QueuePointerUp(Vec2(2, 2));
    input.QueuePointerDown(Vec2(4, 4));
    world.Frame();
    ExpectPointer({true, true, false}, "press");
    EXPECT_EQ(Input::MousePosition(), Vec2(1, 1));
    world.Frame();
    ExpectPointer({false, true, false}, "moved");
    EXPECT_EQ(Input::MousePosition(), Vec2(2, 2));
    world.Frame();
    ExpectPointer({false, false, true}, "release");
    world.Frame();
    ExpectPointer({true, true, false}, "second press");
    EXPECT_EQ(Input::MousePosition(), Vec2(4, 4));
    world.Frame();
    ExpectPointer({false, true, false}, "held");
}

TEST_F(InputStateTest, QuickKeyTapsAreAllSeenAndDifferentKeysShareAFrame) {
    // Six events of one key need six frames, since a press and a release of the same key never
    // share one. The eight frames below leave room for them all.
    for (int i = 0; i < 3; ++i) {
        input.QueueKey(KeyCode::Return, true);
        input.QueueKey(KeyCode::Return, false);
    }
    input.QueueKey(KeyCode::A, true);
    int presses = 0, releases = 0;
    for (int frame = 0; frame < 8; ++frame) {
        world.Frame();
        // The bool adds 1 for each frame that saw a press, so a tap merged with another would
        // leave the count below 3.
        presses += Input::GetKeyDown(KeyCode::Return);
        releases += Input::GetKeyUp(KeyCode::Return);
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return) && Input::GetKeyUp(KeyCode::Return));
    }
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(releases, 3);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));

    // Focus lost in the frame of a press: the press is seen first.
    input.QueueKey(KeyCode::B, true);
    // B's press and this release are queued together, so the release moves to the following frame.
    // A waits with it and still reads as held in the first frame, although it was pressed long
    // before.
    input.QueueReleaseAll();
    world.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    world.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::B));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(InputStateTest, TouchLeavesTheScreenOnReleaseAndMouseStaysUntilItLeaves) {
    // The last argument marks the event as a touch. A finger is present only while it is down,
    // whereas the mouse below stays present after its release.
    input.QueuePointerDown(Vec2(5, 5), true);
    world.Frame();
    EXPECT_TRUE(Input::MousePresent());
    input.QueuePointerUp(Vec2(5, 5), true);
    world.Frame();
    EXPECT_FALSE(Input::MousePresent());

    input.QueuePointerMove(Vec2(7, 7));
    input.QueuePointerDown(Vec2(7, 7));
    input.QueuePointerUp(Vec2(7, 7));
    world.RunFrames(2); // the press, then the release
    EXPECT_TRUE(Input::MousePresent());
    // Only this event takes the mouse pointer off the screen.
    input.QueuePointerLeave();
    world.Frame();
    EXPECT_FALSE(Input::MousePresent());
}

TEST_F(InputStateTest, KeyRepeatDoesNotPressAgainAndFocusLossReleasesEverything) {
    input.QueueKey(KeyCode::LeftShift, true);
    input.QueueKey(KeyCode::BackQuote, true);
    world.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    // A second key-down without a key-up between them, as a held key sends when it repeats; the
    // key stays held but does not go down again.
    input.QueueKey(KeyCode::LeftShift, true);
    world.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));

    // One event releases both held keys, each with its own key-up in the same frame.
    input.QueueReleaseAll();
    world.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::BackQuote));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
}

TEST_F(InputStateTest, NamedButtonGoesDownWithItsFirstKeyAndUpWithItsLast) {
    input.SetBindings(InputBindings::Defaults()); // "Fire 1" = mouse 0 or space
    input.QueueKey(KeyCode::Space, true);
    world.Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire 1"));
    EXPECT_TRUE(Input::GetButton("Fire 1"));

    // A button is held while at least one of its keys is. It goes down only on the step from no
    // key to one, so this second key gives no new press.
    input.QueuePointerDown(Vec2(0));
    world.Frame();
    EXPECT_FALSE(Input::GetButtonDown("Fire 1")) << "already held through space";

    input.QueueKey(KeyCode::Space, false);
    world.Frame();
    EXPECT_FALSE(Input::GetButtonUp("Fire 1")) << "still held through the mouse";
    EXPECT_TRUE(Input::GetButton("Fire 1"));

    // Space is already up, so this is the last key holding the button, and its release is the one
    // that counts.
    input.QueuePointerUp(Vec2(0));
    world.Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire 1"));
    EXPECT_FALSE(Input::GetButton("Fire 1"));
}

TEST_F(InputStateTest, UnknownButtonReadsUpAndIsReportedOnce) {
    input.SetBindings(InputBindings::Defaults());
    // Begins after the bindings are set, so only the reads below can add errors.
    LogCapture log;
    world.Frame();
    EXPECT_FALSE(Input::GetButton("Fire 9"));
    EXPECT_FALSE(Input::GetButtonDown("Fire 9"));
    // Two reads through different calls, yet one line: the report is made once for the name, not
    // for each read.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("\"Fire 9\""));
}

TEST_F(InputStateTest, ShippedButtonsAreReadFromContent) {
    // No bindings are set in this test, so these are the ones the service came with.
    const InputBindings& bindings = input.Bindings();
    const InputBindings::Button* fire = bindings.Find("Fire 1");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->keys, (std::vector<KeyCode>{KeyCode::Mouse0, KeyCode::Space}));
    // The shipped file and the built-in fallback agree.
    InputBindings defaults = InputBindings::Defaults();
    // Walks the built-in buttons, so each of them must be in the shipped file with the same keys
    // in the same order; further shipped buttons are not looked at.
    for (const auto& b : defaults.Buttons()) {
        const InputBindings::Button* shipped = bindings.Find(b.name);
        ASSERT_NE(shipped, nullptr) << b.name;
        EXPECT_EQ(shipped->keys, b.keys) << b.name;
    }
}
