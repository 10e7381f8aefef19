// Screen geometry shared by the renderer, the camera, input and the user interface.
//
// Screen points are drawable pixels with the origin at the bottom-left corner, +Y up. With no
// window (headless, tests) the screen is the reference resolution 1080x1920 unless a test sets
// another size. Screen canvases are laid out in reference units and scaled uniformly so that
// the 1080x1920 reference fits the screen: one unit is CanvasScale() pixels, and the canvas
// covers CanvasSize() units (exactly 1080 wide or 1920 tall, the other side at least as long).
#pragma once
#include "engine/core/math.h"

namespace engine::Screen {

inline constexpr Vec2 REFERENCE_SIZE{1080.f, 1920.f};

Vec2 Size(); // pixels
float Width();
float Height();
float Aspect(); // width / height

float CanvasScale();               // pixels per reference unit
float CanvasScaleFor(Vec2 pixels); // the same for a screen of that size
Vec2 CanvasSize();                 // reference units covered by the screen
Vec2 ReferenceToScreen(Vec2 p);    // reference units -> screen pixels (same origin)
Vec2 ScreenToReference(Vec2 p);    // screen pixels -> reference units
// SDL window coordinates (points, origin top-left) -> screen pixels (origin bottom-left).
Vec2 WindowToScreen(Vec2 windowPoint);

// The screen size used while there is no window (tests lay out at several sizes).
void SetHeadlessSize(Vec2 pixels);

} // namespace engine::Screen
