// One run of one level as the balance tool sees it: what the worker's autoplay line said, or
// why there is no result (the worker could not start, crashed, hung or printed no result).
#pragma once
#include "app/balance/worker_pool.h"

#include <optional>
#include <string>

namespace app::balance {

// The worker's one line at the level's end:
//   autoplay: level 3 Level3 won, fight 31.2 s, merges 4, equips 2, hero 80/150, coins 65
struct AutoplayResult {
    int level = 0; // 1-based, in play order
    std::string scene;
    bool won = false;
    double fightSeconds = 0;
    int merges = 0;
    int equips = 0;
    int heroHealth = 0;
    int heroMaxHealth = 0;
    int coins = 0;
};

// The last autoplay line in `text` (lines of other kinds, a log prefix before it, are skipped).
std::optional<AutoplayResult> FindAutoplayResult(const std::string& text);

struct RunRecord {
    enum class Kind { Finished, Crashed, Hung };
    Kind kind = Kind::Crashed;
    AutoplayResult result; // Finished
    std::string why;       // Crashed or Hung: in a few words, the same for the same cause
};

// What a worker's outcome says about the run of `level`.
RunRecord ReadRun(const WorkerOutcome& outcome, int level);

} // namespace app::balance
