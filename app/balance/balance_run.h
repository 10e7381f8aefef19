// `merge-arena balance`: checks the content once, plays every run of every level in worker
// processes of the game (fresh data folder and its own seed each), and prints the table per
// level; the CSV and the chart when asked. Same options and seed, same table.
#pragma once
#include "app/balance/balance_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app::balance {

// The seed of one run, from the tool's seed, the level and the run's number: the same run gets
// the same seed whatever the number of jobs and the order runs end in.
uint64_t RunSeed(uint64_t seed, int level, int run);

// The worker's command line for one run: it plays `level` once, fresh, and prints one autoplay
// line at the level's end.
std::vector<std::string> WorkerCommand(const std::string& program, Strategy strategy, uint64_t seed,
                                       int level, const std::string& dataDir,
                                       const std::string& contentDir);

// The path of the running program (the workers are copies of it).
std::string CurrentProgram();

// Runs the tool with `program` as the worker (the game itself; tests give a stand-in). Returns
// the exit code: 0 with the table printed, 1 when the content, an output file or every run
// failed, 2 for a level range beyond the content's levels.
int RunBalance(const BalanceOptions& options, const std::string& program);

} // namespace app::balance
