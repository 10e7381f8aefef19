// The console's "stats": what a long run watches for growth (the soak tool samples it).
//   stats              -> "stats: rss 61234 KiB, objects 812, tasks 37, tweens 4"
//   stats.every 50     the same line after every 50th level end (a win or a loss), with the
//                      count of level ends: "stats: levels 50, rss ..."; 0 stops it
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct RunStats {
    size_t rssKiB = 0; // resident memory of the process
    size_t objects = 0;
    size_t tasks = 0;
    size_t tweens = 0;
};

RunStats CurrentRunStats();
std::string FormatRunStats(const RunStats& stats);

// One line of stats.every: the level ends counted so far and the stats then. The soak report
// reads these lines back from the game's log.
struct StatsSample {
    int64_t levels = 0;
    RunStats stats;
};
std::string FormatStatsSample(const StatsSample& sample);
// The sample in `line` (a log prefix before it is skipped); none when the line is not one.
std::optional<StatsSample> ParseStatsSample(const std::string& line);

void RegisterStatsCommands();

} // namespace game
