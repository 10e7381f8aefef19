// SDL events become pointer and key events: the left mouse button or the first finger.
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds SDL events by hand and passes them straight to the source, so neither a window nor a
// device is needed. The results are read through Input after a world frame.
class SdlInputTest : public ::testing::Test {
protected:
    // With no window the window is 540x960 points; make the screen match it.
    void SetUp() override { Screen::SetHeadlessSize(Vec2(540, 960)); }
    void TearDown() override { Screen::SetHeadlessSize(Screen::REFERENCE_SIZE); }

    // SDL gives finger positions as fractions of the window from 0 to 1, with y running downwards.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        source.Handle(e);
    }
    // Fills the button part of the event, in window points from the top left. `which` names the
    // device; SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
    void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        source.Handle(e);
    }
    // Sets the scancode, the key's place on the keyboard, and leaves the layout-dependent key
    // symbol at zero.
    void Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        source.Handle(e);
    }

    World world;
    // The order matters: the service comes from the world, and the source is built on the service.
    InputService& input = InputService::Of(world);
    SdlInputSource source{input};
};

} // namespace

TEST_F(SdlInputTest, FirstFingerIsThePointerAndOtherFingersAreIgnored) {
    // x is 0.5 * 540 = 270. y is turned over, as the engine counts from the bottom: (1 - 0.25) *
    // 960 = 720.
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(270, 720)) << "bottom-left origin";

    Finger(SDL_FINGERMOTION, 2, 0.1f, 0.1f);
    // Lifting the second finger must not release the pointer, which still belongs to finger 1.
    Finger(SDL_FINGERUP, 2, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(270, 480));

    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::MousePresent());
}

TEST_F(SdlInputTest, MouseButtonsMapToPointerAndKeysButMouseCopiesOfTouchesAreDropped) {
    // The finger event already moves the pointer, so taking this copy as well would press twice
    // for one touch.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 960, SDL_TOUCH_MOUSEID);
    world.Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));

    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 960);
    // The right button is read as button 1 and can go down in the same frame as the left.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 960);
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // 960 is the bottom edge in window points, which becomes y = 0.
    EXPECT_EQ(Input::MousePosition(), Vec2(10, 0));
}

TEST_F(SdlInputTest, KeysGoByPositionAndRepeatsAreIgnored) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_GRAVE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    world.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::BackQuote));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));

    Key(SDL_KEYUP, SDL_SCANCODE_GRAVE);
    // Comes after the key-up, so if it were taken for a press the key would be held again.
    Key(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, true);
    world.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::BackQuote));
    EXPECT_FALSE(Input::GetKey(KeyCode::BackQuote)) << "a repeat is not a press";
}
