// The balance tool's table for the terminal and its rows as CSV.
#pragma once
#include "app/balance/level_summary.h"

#include <string>
#include <vector>

namespace app::balance {

// The CSV's header, column by column (the tests and the README name them).
inline constexpr const char* CSV_HEADER =
    "level,scene,runs,finished,wins,win_rate,fight_median_s,fight_p90_s,merges_median,"
    "equips_median,hero_health_median,coins_median,crashed,hung,marks";

std::string FormatTable(const std::vector<LevelSummary>& levels);
std::string FormatCsv(const std::vector<LevelSummary>& levels);

} // namespace app::balance
