// The figures of one level over its runs, and the marks where the difficulty curve breaks: a
// level easier than the one before it, or a win rate below the threshold.
#pragma once
#include "app/balance/run_record.h"

#include <string>
#include <vector>

namespace app::balance {

// A win rate below this (in [0, 1]) is marked: most players would be stuck there.
inline constexpr double LOW_WIN_RATE = 0.5;
// A level counts as easier than the one before when its win rate is higher by more than this...
inline constexpr double EASIER_WIN_RATE_MARGIN = 0.10;
// ...or, at a win rate within that margin, its median fight is shorter by more than this share.
inline constexpr double EASIER_FIGHT_SHARE = 0.20;

struct LevelSummary {
    int level = 0; // 1-based, in play order
    std::string scene;
    int runs = 0;     // runs asked for
    int finished = 0; // runs with a result
    int wins = 0;
    int crashed = 0;
    int hung = 0;
    double winRate = 0; // wins / finished, 0 when none finished
    // Medians and the 90th percentile over the finished runs, won and lost alike (a loss
    // leaves the hero 0 health).
    double fightMedian = 0;
    double fightP90 = 0;
    double mergesMedian = 0;
    double equipsMedian = 0;
    double heroHealthMedian = 0;
    double coinsMedian = 0;
    std::vector<std::string> marks; // "easier than 3", "win rate < 50%"
};

// The p-th percentile (p in [0, 1]) with linear interpolation between the closest ranks, so p 0.5
// of an even count is the mean of the two middle values; 0 for no values.
double Percentile(std::vector<double> values, double p);

// One summary per level, in level order; `records[i]` are the runs of `levels[i]`.
std::vector<LevelSummary> Summarize(const std::vector<int>& levels,
                                    const std::vector<std::vector<RunRecord>>& records);

} // namespace app::balance
