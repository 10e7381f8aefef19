// The command line of merge-arena.
#pragma once
#include "app/balance/balance_options.h"
#include "app/soak/soak_report.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Who plays: nobody (the player), the bot that merges and equips, or the bot that only presses
// the popups' buttons.
enum class AutoplayMode { Off, Bot, Idle, Random };
// "bot", "idle", "random" (the value of --autoplay=); "off" for Off.
const char* AutoplayName(AutoplayMode mode);

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string contentDir;
    std::string exec;
    bool console = false;
    AutoplayMode autoplay = AutoplayMode::Off;
    std::optional<int64_t> levels;     // stop after this many level ends (needs the bot)
    std::optional<int32_t> startLevel; // 1-based place in the level order to start at
    std::string screenshot;
    std::string logLevel = "info";
    std::string record;        // --record FILE: write the run to FILE
    std::string replay;        // --replay FILE: play FILE back and report whether it matched
    bool replayAnyway = false; // replay a recording of other content or another version
    bool watch = false;        // reload content files as they change

    // `merge-arena balance ...`: the balance tool instead of the game.
    bool balance = false;
    balance::BalanceOptions balanceOptions;
    // `merge-arena soak-report ...`: the report of a long bot run instead of the game.
    bool soakReport = false;
    soak::SoakReportOptions soakReportOptions;
};

// Parses argv; returns an exit code when the program should stop now (help, version, or a bad
// option, reported on stderr).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

} // namespace app
