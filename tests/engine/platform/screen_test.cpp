/*
 * Checks how the screen size sets the canvas scale and size, and how points convert between
 * window, screen and reference coordinates. The headless size is static, so TearDown puts the
 * reference size back for the next test.
 */
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetHeadlessSize(Screen::REFERENCE_SIZE); }
};

TEST_F(ScreenTest, HeadlessScreenIsTheReferenceResolution) {
    EXPECT_EQ(Screen::Size(), Vec2(1080, 1920));
    EXPECT_FLOAT_EQ(Screen::CanvasScale(), 1);
    EXPECT_EQ(Screen::CanvasSize(), Vec2(1080, 1920));
}

// The reference fits inside the screen: the limiting side matches, the other grows.
TEST_F(ScreenTest, CanvasScalesUniformlyToFitTheScreen) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvas;
    };
    // The scale is the smaller of width / 1080 and height / 1920. For 1920x1080 that is min(1.78,
    // 0.5625) = 0.5625, and the canvas is the screen divided by it: 1920 / 0.5625 = 3413.33 wide.
    const Case cases[] = {
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1080, 2400}, 1.f, {1080, 2400}}, // taller phone: more canvas height
        {{1440, 1920}, 1.f, {1440, 1920}}, // wider: more canvas width
        {{1920, 1080}, 0.5625f, {3413.333f, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Screen::SetHeadlessSize(c.screen);
        EXPECT_NEAR(Screen::CanvasScale(), c.scale, 1e-5f);
        EXPECT_NEAR(Screen::CanvasSize().x, c.canvas.x, 0.01f);
        EXPECT_NEAR(Screen::CanvasSize().y, c.canvas.y, 0.01f);
        Vec2 p = Screen::ReferenceToScreen({540, 960});
        EXPECT_NEAR(p.x, 540 * c.scale, 1e-3f);
        EXPECT_NEAR(Screen::ScreenToReference(p).y, 960, 1e-3f);
    }
}

TEST_F(ScreenTest, WindowPointsTurnIntoBottomUpPixels) {
    Screen::SetHeadlessSize({540, 960});
    EXPECT_EQ(Screen::WindowToScreen({0, 0}), Vec2(0, 960));
    // Window y counts down from the top, screen y up from the bottom: 960 - 900 = 60.
    EXPECT_EQ(Screen::WindowToScreen({100, 900}), Vec2(100, 60));
}

TEST_F(ScreenTest, EmptyHeadlessSizeIsClampedToAPixel) {
    Screen::SetHeadlessSize({0, -3});
    // Clamping each side to 1 keeps the scale above zero.
    EXPECT_EQ(Screen::Size(), Vec2(1, 1));
    EXPECT_GT(Screen::CanvasScale(), 0);
}

} // namespace
} // namespace engine
