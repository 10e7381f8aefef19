/*
 * Derives every screen measure and conversion from Size(), which is the drawable size with a GL
 * context and a process-wide settable size without one.
 */
#include "engine/platform/screen.h"

#include "engine/platform/platform.h"

#include <algorithm>

namespace engine::Screen {
namespace {
Vec2 g_headlessSize = REFERENCE_SIZE;
}

Vec2 Size() {
    const Platform& platform = Platform::Instance();
    if (!platform.HasGL()) return g_headlessSize;
    Vec2Int d = platform.DrawableSize();
    // At least one pixel each way, so Aspect and the canvas divisions never divide by zero.
    return Vec2(std::max(d.x, 1), std::max(d.y, 1));
}

float Width() { return Size().x; }
float Height() { return Size().y; }
float Aspect() {
    Vec2 s = Size();
    return s.x / s.y;
}

float CanvasScale() { return CanvasScaleFor(Size()); }
float CanvasScaleFor(Vec2 pixels) {
    // The tighter axis decides: 540x1200 gives min(0.5, 0.625) = 0.5, hence a canvas of 1080x2400
    // units.
    return std::min(pixels.x / REFERENCE_SIZE.x, pixels.y / REFERENCE_SIZE.y);
}

Vec2 CanvasSize() { return Size() / CanvasScale(); }
Vec2 ReferenceToScreen(Vec2 p) { return p * CanvasScale(); }
Vec2 ScreenToReference(Vec2 p) { return p / CanvasScale(); }

Vec2 WindowToScreen(Vec2 windowPoint) {
    const Platform& platform = Platform::Instance();
    Vec2 size = Size();
    Vec2Int window = platform.WindowSize();
    Vec2 pixelsPerPoint = platform.HasGL() && window.x > 0 && window.y > 0
                              ? size / Vec2(window.x, window.y)
                              : Vec2(1.f);
    Vec2 pixels = windowPoint * pixelsPerPoint;
    // With a 540x960 window on 1080x1920 pixels, point (100, 100) becomes (200, 200), then (200,
    // 1720) after the flip.
    return Vec2(pixels.x, size.y - pixels.y);
}

void SetHeadlessSize(Vec2 pixels) { g_headlessSize = glm::max(pixels, Vec2(1.f)); }

} // namespace engine::Screen
