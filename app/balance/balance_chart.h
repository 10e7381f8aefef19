// The balance chart: win rate per level as bars (left axis) and the median fight time as a line
// (right axis), with the marked levels called out, drawn by the game's own renderer offscreen
// in its own font and written as a PNG.
#pragma once
#include "app/balance/level_summary.h"

#include <string>
#include <vector>

namespace app::balance {

inline constexpr int CHART_WIDTH = 1200;
inline constexpr int CHART_HEIGHT = 800;

// Draws the chart (the content's font must be reachable) and writes it to `path`; false with
// the reason in `error` when no offscreen GL context can be made or the file cannot be written.
bool DrawChart(const std::vector<LevelSummary>& levels, const std::string& title,
               const std::string& path, std::string& error);

} // namespace app::balance
