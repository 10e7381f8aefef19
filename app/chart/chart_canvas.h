// Charts drawn by the game's own renderer offscreen and written as PNG: a world holding one
// screen canvas, on which a chart puts boxes, labels and polylines in canvas units from the
// bottom-left corner. The balance chart and the soak plot are built on it.
#pragma once
#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_layout.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace app::chart {

class ChartCanvas {
public:
    explicit ChartCanvas(engine::World& world);

    void Box(const engine::ui::Rect& r, engine::Color color);
    void Label(const std::string& text, const engine::ui::Rect& r, float size, engine::Color color,
               engine::ui::TextAnchor anchor, bool bold = false);
    // A polyline `thickness` wide through `points`.
    void Line(std::vector<engine::Vec2> points, float thickness, engine::Color color);

private:
    engine::GameObject* Element(const char* name, const engine::ui::Rect& r);

    engine::World& _world;
    engine::GameObject* _canvas;
};

// Starts an offscreen GL context of `width` by `height` pixels, lets `build` fill the canvas
// (engine::Screen::CanvasSize() is its size then), renders one frame and writes it to `path`.
// False with the reason in `error` when no offscreen context can be made or the file cannot be
// written. The content's font must be reachable for labels.
bool DrawChartPng(int width, int height, const std::function<void(ChartCanvas&)>& build,
                  const std::string& path, std::string& error);

} // namespace app::chart
