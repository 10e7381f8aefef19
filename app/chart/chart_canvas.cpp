/*
 * Builds a chart as UI objects in an engine world and saves one rendered frame of it. ChartCanvas
 * makes a child object of its single canvas for each box, label or polyline, placed by Element,
 * and ChartLine supplies the polyline's mesh. DrawChartPng sets the order around them: start the
 * platform, make the world, let the caller build, run a frame, take the screenshot, stop the
 * platform.
 */
#include "app/chart/chart_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_builder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

#include <cmath>

namespace app::chart {

// A polyline of a given thickness in the element's frame.
class ChartLine final : public engine::ui::Graphic {
    MA_TYPE(ChartLine)
    ChartLine() : Graphic(false) {}
    // In the element's own coordinates; with fewer than two points nothing is drawn.
    std::vector<engine::Vec2> points;
    float thickness = 6;

    void Populate(const engine::ui::LayoutFrame& frame, float alpha,
                  engine::ui::DrawContext& ctx) override {
        engine::Color color = DrawColor(alpha);
        // Each pair of neighbouring points becomes a separate quad, with no joint added between
        // them, so 5 distinct points give 4 quads.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            engine::Vec2 a = engine::ui::Apply(frame.toCanvas, points[i]);
            engine::Vec2 b = engine::ui::Apply(frame.toCanvas, points[i + 1]);
            engine::Vec2 along = b - a;
            float length = std::sqrt(along.x * along.x + along.y * along.y);
            // Two equal neighbours have no direction, and the next step divides by the length.
            if (length <= 0) continue;
            // Perpendicular to the segment and half the thickness long. From (0, 0) to (10, 0) at
            // thickness 6 it is (0, 10) * 0.3 = (0, 3), so the quad reaches 3 units to either
            // side. The points are already in canvas space here, so the frame's scale does not
            // change the thickness.
            engine::Vec2 side = engine::Vec2(-along.y, along.x) * (thickness * 0.5f / length);
            const engine::Vec2 corners[4] = {a - side, b - side, b + side, a + side};
            const engine::Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            ctx.mesh.AddQuad(nullptr, corners, uvs, color);
        }
    }
};

MA_REGISTER(ChartLine, engine::ui::Graphic)
void ChartLine::Reflect(engine::reflect::TypeBuilder<ChartLine>&) {}

ChartCanvas::ChartCanvas(engine::World& world) : _world(world) {
    _canvas = world.CreateObject("Chart");
    _canvas->AddComponent<engine::ui::RectTransform>();
    _canvas->AddComponent<engine::ui::Canvas>();
}

void ChartCanvas::Box(const engine::ui::Rect& r, engine::Color color) {
    Element("Box", r)->AddComponent<engine::ui::Image>()->SetColor(color);
}

void ChartCanvas::Label(const std::string& text, const engine::ui::Rect& r, float size,
                        engine::Color color, engine::ui::TextAnchor anchor, bool bold) {
    auto* t = Element("Label", r)->AddComponent<engine::ui::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(anchor);
    t->SetHorizontalOverflow(engine::ui::Text::HorizontalOverflow::Overflow);
    t->SetVerticalOverflow(engine::ui::Text::VerticalOverflow::Overflow);
    if (bold) t->SetFontStyle(engine::ui::Text::FontStyle::Bold);
}

void ChartCanvas::Line(std::vector<engine::Vec2> points, float thickness, engine::Color color) {
    engine::Vec2 size = engine::Screen::CanvasSize();
    // The element covers the whole canvas with its pivot at the corner, so a point's local
    // coordinates are its canvas coordinates.
    auto* line = Element("Line", engine::ui::Rect{{0, 0}, size})->AddComponent<ChartLine>();
    line->points = std::move(points);
    line->thickness = thickness;
    line->SetColor(color);
}

engine::GameObject* ChartCanvas::Element(const char* name, const engine::ui::Rect& r) {
    engine::GameObject* o = _world.CreateObject(name, &_canvas->transform());
    auto* rt = o->AddComponent<engine::ui::RectTransform>();
    // With both anchors and the pivot at the bottom-left corner, the size delta is the plain size
    // and the position is the rectangle's minimum: (10, 20) to (110, 70) becomes size (100, 50) at
    // (10, 20).
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(r.Size());
    rt->SetAnchoredPosition(r.min);
    return o;
}

bool DrawChartPng(int width, int height, const std::function<void(ChartCanvas&)>& build,
                  const std::string& path, std::string& error) {
    engine::PlatformOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    engine::Platform& platform = engine::Platform::Instance();
    // Start only tells whether it worked, so the reason in the error is taken from the last line
    // logged meanwhile. The capture must therefore exist before the call.
    engine::LogCapture log;
    if (!platform.Start(options)) {
        auto lines = log.Lines();
        error = fmt::format("{}: no offscreen drawing on this machine ({})", path,
                            lines.empty() ? "unknown reason" : lines.back().text);
        return false;
    }
    bool written = false;
    {
        // The block ends the canvas and the world before the platform stops, while the GL context
        // they were drawn with still exists.
        engine::World world;
        engine::Renderer& renderer = engine::Renderer::Of(world); // draws in this frame's render
        ChartCanvas canvas(world);
        build(canvas);
        // The screenshot needs this frame first, as the objects made by `build` are drawn only
        // when the world runs one.
        world.Frame();
        written = renderer.Screenshot(path, error);
    }
    // Reached after a failed screenshot too; `error` then holds the renderer's reason.
    platform.Stop();
    return written;
}

} // namespace app::chart
