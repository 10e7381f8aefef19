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

// The colours every chart shares: a dark page, its panels, grid lines and two text tones.
inline constexpr engine::Color BACKGROUND{0.09f, 0.10f, 0.13f, 1};
inline constexpr engine::Color PANEL{0.13f, 0.14f, 0.18f, 1};
inline constexpr engine::Color GRID{0.26f, 0.28f, 0.34f, 1};
inline constexpr engine::Color TEXT{0.92f, 0.93f, 0.96f, 1};
inline constexpr engine::Color MUTED{0.65f, 0.68f, 0.75f, 1};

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
