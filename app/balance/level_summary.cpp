/*
 * Boils the run records of each level down to one LevelSummary and marks the levels where the
 * difficulty breaks. Summarize has SummarizeLevel count the outcomes and take the medians, then
 * compares the result with the summary added just before it. The levels must therefore come in
 * ascending order, or neighbours are not recognised.
 */
#include "app/balance/level_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::balance {
namespace {

LevelSummary SummarizeLevel(int level, const std::vector<RunRecord>& runs) {
    LevelSummary s;
    s.level = level;
    s.runs = int(runs.size());
    std::vector<double> fight, merges, equips, health, coins;
    for (const RunRecord& r : runs) {
        if (r.kind == RunRecord::Kind::Crashed) ++s.crashed;
        if (r.kind == RunRecord::Kind::Hung) ++s.hung;
        if (r.kind != RunRecord::Kind::Finished) continue;
        const game::bot::LevelEnd& a = r.result;
        if (s.scene.empty()) s.scene = a.scene;
        ++s.finished;
        s.wins += a.won;
        fight.push_back(a.fightSeconds);
        merges.push_back(a.merges);
        equips.push_back(a.equips);
        health.push_back(a.won ? a.heroHealth : 0);
        coins.push_back(a.coins);
    }
    s.winRate = s.finished ? double(s.wins) / s.finished : 0;
    s.fightMedian = Percentile(fight, 0.5);
    s.fightP90 = Percentile(fight, 0.9);
    s.mergesMedian = Percentile(merges, 0.5);
    s.equipsMedian = Percentile(equips, 0.5);
    s.heroHealthMedian = Percentile(health, 0.5);
    s.coinsMedian = Percentile(coins, 0.5);
    return s;
}

// Win rate decides first, and fight time only within its margin. After a level at 60% and 50 s,
// one at 75% is easier whatever its fights; at 65% it needs a median below 40 s; at 45% a shorter
// fight no longer counts.
bool EasierThan(const LevelSummary& later, const LevelSummary& earlier) {
    if (later.finished == 0 || earlier.finished == 0) return false;
    if (later.winRate > earlier.winRate + EASIER_WIN_RATE_MARGIN) return true;
    if (later.winRate < earlier.winRate - EASIER_WIN_RATE_MARGIN) return false;
    return later.fightMedian < earlier.fightMedian * (1 - EASIER_FIGHT_SHARE);
}

} // namespace

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and p 0.9 the rank is 2.7, so the result lies 0.7 of the way from 30 to
    // 40, at 37. At p 1 `low` is already the last index, which is why `high` is capped.
    double rank = p * double(values.size() - 1);
    size_t low = size_t(std::floor(rank));
    size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - double(low));
}

std::vector<LevelSummary> Summarize(const std::vector<int>& levels,
                                    const std::vector<std::vector<RunRecord>>& records) {
    std::vector<LevelSummary> out;
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelSummary s = SummarizeLevel(levels[i], records[i]);
        // The curve breaks where a level is easier than the one played just before it.
        if (!out.empty() && out.back().level + 1 == s.level && EasierThan(s, out.back()))
            s.marks.push_back(fmt::format("easier than {}", out.back().level));
        // Tested only with results, because a winRate of 0 also stands for no finished run.
        if (s.finished > 0 && s.winRate < LOW_WIN_RATE)
            s.marks.push_back(fmt::format("win rate < {:.0f}%", LOW_WIN_RATE * 100));
        if (s.finished == 0) s.marks.push_back("no run finished");
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace app::balance
