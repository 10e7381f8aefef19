// One run of one level as the balance tool sees it: what the worker's level-end line said, or
// why there is no result (the worker could not start, crashed, hung or printed no result).
#pragma once
#include "app/balance/worker_pool.h"
#include "game/bot/level_end_line.h"

#include <string>

namespace app::balance {

struct RunRecord {
    enum class Kind { Finished, Crashed, Hung };
    Kind kind = Kind::Crashed;
    game::bot::LevelEnd result; // Finished: the level-end line the worker printed
    std::string why;            // Crashed or Hung: in a few words, the same for the same cause
};

// What a worker's outcome says about the run of `level`.
RunRecord ReadRun(const WorkerOutcome& outcome, int level);

} // namespace app::balance
