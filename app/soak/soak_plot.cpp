/*
 * Draws a soak run as one PNG, with a panel for each metric in two columns and a legend below.
 * DrawSoakPlot refuses an empty run and hands BuildPlot to the chart code as the drawing callback;
 * BuildPlot lays out the panels and DrawMetric fills them. Sizes are written in picture pixels and
 * pass through Px to become canvas units, and y grows upwards. Later shapes cover earlier ones, so
 * the order of the drawing calls matters.
 */
#include "app/soak/soak_plot.h"

#include "app/chart/chart_canvas.h"

#include "engine/platform/screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::soak {
namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::Rect;
using engine::ui::TextAnchor;

using chart::BACKGROUND;
using chart::GRID;
using chart::MUTED;
using chart::PANEL;
using chart::TEXT;
// The two shades are translucent because they are drawn over the grid, which has to stay visible.
const Color BEFORE{0.25f, 0.35f, 0.55f, 0.45f};
const Color AFTER{0.55f, 0.42f, 0.20f, 0.45f};
const Color LIMIT{0.90f, 0.33f, 0.30f, 1};
const Color SERIES{0.38f, 0.80f, 0.55f, 1};
const Color GREW{0.95f, 0.40f, 0.35f, 1};

struct Panel {
    chart::ChartCanvas& canvas;
    const std::vector<game::StatsSample>& samples;
    const Verdict& verdict;
    float unit; // canvas units per pixel of the picture
};

float Px(const Panel& p, float pixels) { return pixels * p.unit; }

// A whole number as it is, anything else with one decimal.
std::string Figure(double v) {
    // 12 gives "12", 12.34 gives "12.3".
    return v == std::floor(v) ? fmt::format("{:.0f}", v) : fmt::format("{:.1f}", v);
}

// m indexes METRICS and verdict.metrics alike, so both must keep the same order. samples must not
// be empty, as its last entry sets the width of the scale.
void DrawMetric(const Panel& p, size_t m, const Rect& box) {
    chart::ChartCanvas& c = p.canvas;
    const auto& samples = p.samples;
    const MetricVerdict& mv = p.verdict.metrics[m];
    const bool judged = p.verdict.judged;
    c.Box(box, PANEL);
    const Rect plot{{box.min.x + Px(p, 70), box.min.y + Px(p, 34)},
                    {box.max.x - Px(p, 16), box.max.y - Px(p, 56)}};

    // Starting at 1 keeps a metric that is zero throughout from dividing by zero in y(). The limit
    // counts too, so its line stays inside the plot: a highest value of 30 and a limit of 40 give
    // 44 after the headroom.
    double top = 1;
    for (const auto& s : samples) top = std::max(top, double(s.stats.*METRICS[m].field));
    if (judged) top = std::max(top, mv.limit);
    top *= 1.1;
    // At least 1, so that a run without a finished level does not divide by zero in x().
    const double lastLevels = double(std::max<int64_t>(samples.back().levels, 1));
    auto x = [&](double levels) { return plot.min.x + plot.Width() * float(levels / lastLevels); };
    auto y = [&](double value) { return plot.min.y + plot.Height() * float(value / top); };

    for (int i = 0; i <= 2; ++i) {
        float gy = plot.min.y + plot.Height() * float(i) / 2;
        c.Box({{plot.min.x, gy - Px(p, 1)}, {plot.max.x, gy + Px(p, 1)}}, GRID);
        // A scale reaching 10 or more gets whole numbers, a smaller one a single decimal: a top of
        // 44 is labelled 0, 22, 44 and a top of 4.4 is labelled 0, 2.2, 4.4.
        c.Label(Figure(top >= 10 ? std::round(top * i / 2) : std::round(top * i * 5) / 10),
                {{box.min.x, gy - Px(p, 12)}, {plot.min.x - Px(p, 8), gy + Px(p, 12)}}, Px(p, 15),
                MUTED, TextAnchor::MiddleRight);
    }
    // The parts the rule compares, shaded over the levels they span.
    if (judged) {
        const Windows& w = p.verdict.windows;
        // Each part shaded over the levels it spans, with its compared figure across it.
        auto shade = [&](size_t first, size_t end, Color color, double figure) {
            // end is exclusive, so an empty part draws nothing.
            if (first >= end) return;
            // An edge lies halfway between two neighbouring samples, so adjacent parts meet
            // without a gap. With samples at levels 10, 20, 30 and 40, the part from index 1 to 3
            // is shaded from 15 to 35. The first and last samples have no outer neighbour and use
            // the plot's edge.
            auto between = [&](size_t i) {
                return x(double(samples[i - 1].levels + samples[i].levels) / 2);
            };
            float from = first == 0 ? plot.min.x : between(first);
            float to = end >= samples.size() ? plot.max.x : between(end);
            c.Box({{from, plot.min.y}, {to, plot.max.y}}, color);
            float fy = y(figure);
            c.Box({{from, fy - Px(p, 1)}, {to, fy + Px(p, 1)}}, TEXT);
        };
        shade(w.beforeFirst, w.beforeEnd, BEFORE, mv.before);
        shade(w.afterFirst, w.afterEnd, AFTER, mv.after);
        float ly = y(mv.limit);
        c.Box({{plot.min.x, ly - Px(p, 1.5f)}, {plot.max.x, ly + Px(p, 1.5f)}}, LIMIT);
    }
    std::vector<Vec2> points;
    for (const auto& s : samples)
        points.push_back({x(double(s.levels)), y(double(s.stats.*METRICS[m].field))});
    c.Line(points, Px(p, 3), SERIES);
    // The squares mark where samples were taken, and show even a single one.
    for (Vec2 point : points) c.Box({point - Vec2(Px(p, 4)), point + Vec2(Px(p, 4))}, SERIES);

    c.Label(METRICS[m].name,
            {{box.min.x + Px(p, 14), box.max.y - Px(p, 46)}, {box.max.x, box.max.y - Px(p, 8)}},
            Px(p, 22), TEXT, TextAnchor::MiddleLeft, true);
    if (judged)
        c.Label(fmt::format("{} -> {} (limit {}): {}", Figure(mv.before), Figure(mv.after),
                            Figure(mv.limit), mv.Grew() ? "GREW" : "flat"),
                {{box.min.x + Px(p, 150), box.max.y - Px(p, 46)},
                 {box.max.x - Px(p, 14), box.max.y - Px(p, 8)}},
                Px(p, 18), mv.Grew() ? GREW : MUTED, TextAnchor::MiddleRight);
    c.Label("0",
            {{plot.min.x - Px(p, 20), box.min.y + Px(p, 4)},
             {plot.min.x + Px(p, 20), plot.min.y - Px(p, 4)}},
            Px(p, 15), MUTED, TextAnchor::MiddleCenter);
    c.Label(fmt::format("{} levels", samples.back().levels),
            {{plot.max.x - Px(p, 200), box.min.y + Px(p, 4)}, {plot.max.x, plot.min.y - Px(p, 4)}},
            Px(p, 15), MUTED, TextAnchor::MiddleRight);
}

void BuildPlot(chart::ChartCanvas& canvas, const std::vector<game::StatsSample>& samples,
               const Verdict& verdict, const std::string& title) {
    const Vec2 size = engine::Screen::CanvasSize();
    // On a canvas half as many units high as the picture has pixels, unit is 0.5 and 20 pixels
    // become 10 units.
    Panel p{canvas, samples, verdict, size.y / float(PLOT_HEIGHT)};
    canvas.Box({{0, 0}, size}, BACKGROUND);
    canvas.Label(title, {{Px(p, 30), size.y - Px(p, 58)}, {size.x - Px(p, 30), size.y - Px(p, 14)}},
                 Px(p, 26), TEXT, TextAnchor::MiddleLeft, true);
    const float gap = Px(p, 20);
    const float top = size.y - Px(p, 70), bottom = Px(p, 60);
    // Two columns take three gaps with the margins, two rows only the one between them. That
    // leaves room for four panels; a fifth would run into the legend.
    const float width = (size.x - 3 * gap) / 2, height = (top - bottom - gap) / 2;
    for (size_t m = 0; m < METRICS.size(); ++m) {
        float left = gap + float(m % 2) * (width + gap);
        float upper = top - float(m / 2) * (height + gap);
        DrawMetric(p, m, {{left, upper - height}, {left + width, upper}});
    }
    // Legend along the bottom.
    const float y = Px(p, 30);
    // The keys stand at fixed offsets, so a longer text needs the keys after it moved.
    auto key = [&](float at, Color color, const std::string& text) {
        canvas.Box({{at, y - Px(p, 9)}, {at + Px(p, 18), y + Px(p, 9)}}, color);
        canvas.Label(text, {{at + Px(p, 26), y - Px(p, 14)}, {at + Px(p, 400), y + Px(p, 14)}},
                     Px(p, 17), TEXT, TextAnchor::MiddleLeft);
    };
    // The white lines show means under the Flat rule and highest values otherwise, so the legend
    // has to follow the rule.
    const bool flat = verdict.rule == Rule::Flat;
    key(gap, SERIES, "samples");
    key(gap + Px(p, 150), BEFORE,
        flat ? "second quarter (white: mean)" : "warm-up (white: highest)");
    key(gap + Px(p, 470), AFTER,
        flat ? "last quarter (white: mean)" : "after warm-up (white: highest)");
    key(gap + Px(p, 840), LIMIT, "limit of the judged part");
}

} // namespace

bool DrawSoakPlot(const std::vector<game::StatsSample>& samples, const Verdict& verdict,
                  const std::string& title, const std::string& path, std::string& error) {
    if (samples.empty()) {
        error = path + ": no samples to plot";
        return false;
    }
    return chart::DrawChartPng(
        PLOT_WIDTH, PLOT_HEIGHT,
        [&](chart::ChartCanvas& canvas) { BuildPlot(canvas, samples, verdict, title); }, path,
        error);
}

} // namespace app::soak
