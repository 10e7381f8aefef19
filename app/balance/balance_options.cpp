/*
 * Defines the `balance` subcommand and turns its typed text into checked settings. This takes two
 * stages: CLI11 only stores strings and the names of the options given, then ReadBalanceOptions
 * converts and checks them. The helper readers report a bad value by throwing OptionError, which
 * ReadBalanceOptions catches and returns as text. It must therefore run after the command line has
 * been parsed, on the same TypedBalanceOptions.
 */
#include "app/balance/balance_options.h"

#include "engine/core/number_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <thread>

namespace app::balance {
namespace {

constexpr int MAX_LEVEL = 9999;
constexpr int MAX_RUNS = 100000;
constexpr int MAX_JOBS = 256;

struct OptionError {
    std::string text;
};

OptionError Error(const char* option, const std::string& value, const std::string& why) {
    return {fmt::format("{} '{}': {}", option, value, why)};
}

// `out`, `min` and `max` must all deduce the same T, so callers pass limits of exactly the
// target's type, such as uint64_t(0) for the seed.
template <class T>
void ReadNumberOption(const char* option, const std::string& text, T& out, T min, T max) {
    std::string error;
    if (!engine::ReadNumber(text, out, error, min, max)) throw Error(option, text, error);
}

int ReadLevel(const std::string& whole, const std::string& part) {
    int level = 0;
    std::string error;
    if (!engine::ReadNumber(part, level, error, 1, MAX_LEVEL))
        throw Error("--levels", whole,
                    fmt::format("'{}' is not a level number from 1 to {}; expected N or A-B, "
                                "e.g. 1-12",
                                part, MAX_LEVEL));
    return level;
}

// "N" is one level, "A-B" the levels A to B.
void ReadLevels(const std::string& text, BalanceOptions& o) {
    // The search starts at the second character, so a leading minus is not taken for the range
    // dash: "-5" is read as one number and refused for being below 1, while "1-12" splits into 1
    // and 12.
    size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        o.firstLevel = ReadLevel(text, text);
        o.lastLevel = o.firstLevel;
        return;
    }
    o.firstLevel = ReadLevel(text, text.substr(0, dash));
    o.lastLevel = ReadLevel(text, text.substr(dash + 1));
    if (*o.lastLevel < o.firstLevel)
        throw Error("--levels", text,
                    "the first level is after the last; expected A-B with A <= B");
}

Strategy ReadStrategy(const std::string& text) {
    // Comparing with StrategyName makes the accepted spelling the one passed on to the workers. A
    // new strategy must be added to this list too.
    for (Strategy s : {Strategy::Bot, Strategy::Idle, Strategy::Random})
        if (text == StrategyName(s)) return s;
    throw Error("--strategy", text, "unknown strategy; expected bot, idle or random");
}

// An option left out and one given as an empty string both hold "", and only `given` tells them
// apart: an empty --csv is an error, no --csv means no file.
void RequireNotEmpty(const TypedBalanceOptions& t, const std::string& value, const char* option,
                     const char* what) {
    if (t.Given(option) && value.empty()) throw Error(option, value, what);
}

} // namespace

const char* StrategyName(Strategy s) {
    switch (s) {
    case Strategy::Bot: return "bot";
    case Strategy::Idle: return "idle";
    case Strategy::Random: return "random";
    }
    return "bot";
}

CLI::App* AddBalanceCommand(CLI::App& cli, TypedBalanceOptions& t) {
    CLI::App* sub = cli.add_subcommand(
        "balance", "Play many headless runs of each level in worker processes and print win "
                   "rates and fight lengths per level");
    sub->add_option("--levels", t.levels, "Levels in play order: N or A-B (default: all)")
        ->type_name("A-B");
    sub->add_option("--runs", t.runs, "Runs of each level (default 20)")->type_name("N");
    sub->add_option("--strategy", t.strategy, "How the bot plays: bot (default), idle or random")
        ->type_name("NAME");
    sub->add_option("--jobs", t.jobs, "Worker processes at a time (default: the cores)")
        ->type_name("J");
    sub->add_option("--seed", t.seed, "Seed the runs' seeds come from (default 1)")->type_name("S");
    sub->add_option("--time-limit", t.timeLimit,
                    "Wall seconds a run may take before its worker\nis killed (default 60)")
        ->type_name("S");
    sub->add_option("--csv", t.csv, "Write the table's rows as CSV")->type_name("FILE");
    sub->add_option("--plot", t.plot, "Draw win rate and median fight time per level")
        ->type_name("FILE.png");
    sub->add_option("--content", t.contentDir,
                    "Content folder (default $MA_CONTENT_DIR, else ./content)")
        ->type_name("DIR");
    // `t` is captured by reference and has to live until parsing is over.
    sub->parse_complete_callback([sub, &t] {
        for (const CLI::Option* option : sub->get_options())
            if (option->count() > 0) t.given.insert(option->get_name());
    });
    return sub;
}

// Values are written to `o` as they are read, so after an error the earlier ones have already
// changed: a bad --runs leaves the new level range in place. Use `o` only when nothing is
// returned.
std::optional<std::string> ReadBalanceOptions(const TypedBalanceOptions& t, BalanceOptions& o) {
    try {
        if (t.Given("--levels")) ReadLevels(t.levels, o);
        if (t.Given("--runs")) ReadNumberOption("--runs", t.runs, o.runs, 1, MAX_RUNS);
        if (t.Given("--strategy")) o.strategy = ReadStrategy(t.strategy);
        // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into
        // 1. This comes before --jobs so that a given value replaces it.
        o.jobs = std::clamp(int(std::thread::hardware_concurrency()), 1, MAX_JOBS);
        if (t.Given("--jobs")) ReadNumberOption("--jobs", t.jobs, o.jobs, 1, MAX_JOBS);
        if (t.Given("--seed"))
            ReadNumberOption("--seed", t.seed, o.seed, uint64_t(0),
                             std::numeric_limits<uint64_t>::max());
        if (t.Given("--time-limit"))
            ReadNumberOption("--time-limit", t.timeLimit, o.timeLimit, 0.1, 3600.0);
        RequireNotEmpty(t, t.csv, "--csv", "empty: give the CSV file to write");
        RequireNotEmpty(t, t.plot, "--plot", "empty: give the PNG file to write");
        RequireNotEmpty(t, t.contentDir, "--content", "empty: give the content folder");
        o.csv = t.csv;
        o.plot = t.plot;
        o.contentDir = t.contentDir;
    } catch (const OptionError& e) {
        return e.text;
    }
    return std::nullopt;
}

} // namespace app::balance
