// The options of `merge-arena balance`: which levels, how many runs of each, how the bot plays,
// how many worker processes, the seed, and where the CSV and the chart go.
#pragma once
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace app::balance {

// How the worker's autoplay plays a run (its --autoplay=<name>).
enum class Strategy { Bot, Idle, Random };
const char* StrategyName(Strategy s);

struct BalanceOptions {
    int firstLevel = 1;
    std::optional<int> lastLevel; // empty: up to the last level of the content's level order
    int runs = 20;
    Strategy strategy = Strategy::Bot;
    int jobs = 1;
    uint64_t seed = 1;
    double timeLimit = 60; // wall seconds a run may take before its worker is killed
    std::string csv;
    std::string plot;
    std::string contentDir;
};

// The option values as typed; read and checked by ReadBalanceOptions so that every error says
// in plain words what was expected.
struct TypedBalanceOptions {
    std::string levels, runs, strategy, jobs, seed, timeLimit;
    std::string csv, plot, contentDir;
    std::set<std::string> given; // the options on the command line, even with empty values
    bool Given(const std::string& option) const { return given.count(option) > 0; }
};

// Adds the `balance` subcommand with its options to the program's command line.
CLI::App* AddBalanceCommand(CLI::App& cli, TypedBalanceOptions& typed);

// Reads the typed values into `out` (jobs default to the number of cores); an error names the
// option, the value and what was expected: "--levels '5-2': the first level is after the last".
std::optional<std::string> ReadBalanceOptions(const TypedBalanceOptions& typed,
                                              BalanceOptions& out);

} // namespace app::balance
