/*
 * Draws one picture of a list of level summaries, giving each level a slot with its win-rate bar,
 * fight-time point and number. DrawChart hands BuildChart to the offscreen canvas as a callback,
 * and BuildChart works from the background to the bars, the line and the legend. Y grows upward.
 * Both axes share five grid lines, so the fight axis is made exactly four AxisStep steps tall.
 */
#include "app/balance/balance_chart.h"

#include "app/chart/chart_canvas.h"

#include "engine/platform/screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::balance {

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
const Color WIN{0.30f, 0.75f, 0.42f, 1};
const Color LOW{0.90f, 0.33f, 0.30f, 1};
const Color FIGHT{0.38f, 0.62f, 1.00f, 1};
const Color MARK{1.00f, 0.70f, 0.20f, 1};

// A round step for an axis from 0 to at least `top` in about four parts.
double AxisStep(double top) {
    // The first step whose four parts reach `top` is taken, so the list must stay ascending: for
    // 46.2, 10 reaches only 40, so 15 is used and the axis ends at 60.
    for (double step : {1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0})
        if (step * 4 >= top) return step;
    // Past 2400 the step is a whole multiple of 600: a top of 3000 gives 1.25, rounded up to 2, so
    // the step is 1200 and the axis ends at 4800.
    return std::ceil(top / 4 / 600) * 600;
}

void BuildChart(chart::ChartCanvas& chart, const std::vector<LevelSummary>& levels,
                const std::string& title) {
    const Vec2 size = engine::Screen::CanvasSize();
    const float unit = size.y / 800; // canvas units per pixel of the picture
    // The fixed lengths below go through this. They are laid out for a picture 800 high, so a
    // change of CHART_HEIGHT must be matched in the divisor above.
    auto px = [unit](float pixels) { return pixels * unit; };
    chart.Box({{0, 0}, size}, BACKGROUND);
    chart.Label(title, {{px(30), size.y - px(60)}, {size.x - px(30), size.y - px(15)}}, px(26),
                TEXT, TextAnchor::MiddleLeft, true);

    const Rect plot{{px(90), px(120)}, {size.x - px(90), size.y - px(110)}};
    chart.Box(plot, PANEL);
    double fightTop = 0;
    for (const LevelSummary& s : levels) fightTop = std::max(fightTop, s.fightMedian);
    // The extra tenth keeps the highest point within about 91% of the plot's height. The floor of
    // 1 keeps fightMax above zero when no level has a fight time, so the division for the points
    // stays defined.
    const double fightStep = AxisStep(std::max(fightTop * 1.1, 1.0));
    const double fightMax = fightStep * 4;

    // Grid and both axes' labels: win rate on the left, fight time on the right.
    for (int i = 0; i <= 4; ++i) {
        float y = plot.min.y + plot.Size().y * float(i) / 4;
        chart.Box({{plot.min.x, y - px(1)}, {plot.max.x, y + px(1)}}, GRID);
        chart.Label(fmt::format("{}%", i * 25),
                    {{0, y - px(15)}, {plot.min.x - px(10), y + px(15)}}, px(18), WIN,
                    TextAnchor::MiddleRight);
        chart.Label(fmt::format("{:g} s", fightStep * i),
                    {{plot.max.x + px(10), y - px(15)}, {size.x, y + px(15)}}, px(18), FIGHT,
                    TextAnchor::MiddleLeft);
    }
    // The win-rate threshold.
    float low = plot.min.y + plot.Size().y * float(LOW_WIN_RATE);
    chart.Box({{plot.min.x, low - px(1.5f)}, {plot.max.x, low + px(1.5f)}}, LOW);

    // Counting at least one level keeps an empty list from dividing by zero. In a plot 1020 pixels
    // wide, 12 levels get slots of 85 and bars of 51; the cap of 70 applies from 8 levels down.
    const float slot = plot.Size().x / float(std::max<size_t>(levels.size(), 1));
    const float barWidth = std::min(slot * 0.6f, px(70));
    std::vector<Vec2> fightPoints;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& s = levels[i];
        float centre = plot.min.x + slot * (float(i) + 0.5f);
        float top = plot.min.y + plot.Size().y * float(s.winRate);
        bool marked = !s.marks.empty();
        // A level without a finished run gets neither bar nor point, since its zeros are not
        // measurements. Its number, marks and failure count are still drawn.
        if (s.finished > 0) {
            chart.Box({{centre - barWidth / 2, plot.min.y}, {centre + barWidth / 2, top}},
                      s.winRate < LOW_WIN_RATE ? LOW : WIN);
            chart.Label(fmt::format("{:.0f}%", s.winRate * 100),
                        {{centre - slot / 2, top + px(4)}, {centre + slot / 2, top + px(28)}},
                        px(17), TEXT, TextAnchor::LowerCenter);
            float y = plot.min.y + plot.Size().y * float(std::min(s.fightMedian / fightMax, 1.0));
            fightPoints.push_back({centre, y});
        }
        chart.Label(
            std::to_string(s.level),
            {{centre - slot / 2, plot.min.y - px(34)}, {centre + slot / 2, plot.min.y - px(6)}},
            px(20), marked ? MARK : TEXT, TextAnchor::MiddleCenter, marked);
        if (marked)
            chart.Label("!",
                        {{centre - slot / 2, plot.min.y - px(62)},
                         {centre + slot / 2, plot.min.y - px(36)}},
                        px(22), MARK, TextAnchor::MiddleCenter, true);
        if (s.crashed + s.hung > 0)
            chart.Label(
                fmt::format("{} failed", s.crashed + s.hung),
                {{centre - slot / 2, plot.min.y + px(6)}, {centre + slot / 2, plot.min.y + px(26)}},
                px(14), LOW, TextAnchor::MiddleCenter);
    }
    // Levels without a result left no point, so the line runs straight across them to the next one
    // that has one.
    chart.Line(fightPoints, px(4), FIGHT);
    for (Vec2 p : fightPoints) chart.Box({p - Vec2(px(6)), p + Vec2(px(6))}, FIGHT);

    // Legend along the bottom.
    float y = px(28);
    chart.Label("level", {{plot.min.x, px(58)}, {plot.max.x, px(84)}}, px(16), MUTED,
                TextAnchor::MiddleCenter);
    chart.Box({{px(90), y - px(9)}, {px(108), y + px(9)}}, WIN);
    chart.Label("win rate (left)", {{px(116), y - px(14)}, {px(400), y + px(14)}}, px(18), TEXT,
                TextAnchor::MiddleLeft);
    chart.Box({{px(330), y - px(2)}, {px(366), y + px(2)}}, FIGHT);
    chart.Label("median fight time (right)", {{px(374), y - px(14)}, {px(700), y + px(14)}}, px(18),
                TEXT, TextAnchor::MiddleLeft);
    chart.Box({{px(640), y - px(1.5f)}, {px(676), y + px(1.5f)}}, LOW);
    chart.Label(fmt::format("{:.0f}% win rate", LOW_WIN_RATE * 100),
                {{px(684), y - px(14)}, {px(880), y + px(14)}}, px(18), TEXT,
                TextAnchor::MiddleLeft);
    chart.Label("! curve breaks", {{px(880), y - px(14)}, {size.x, y + px(14)}}, px(18), MARK,
                TextAnchor::MiddleLeft, true);
}

} // namespace

bool DrawChart(const std::vector<LevelSummary>& levels, const std::string& title,
               const std::string& path, std::string& error) {
    // The lambda refers to the caller's `levels` and `title`, so it must be run before this call
    // returns.
    return chart::DrawChartPng(
        CHART_WIDTH, CHART_HEIGHT,
        [&](chart::ChartCanvas& canvas) { BuildChart(canvas, levels, title); }, path, error);
}

} // namespace app::balance
