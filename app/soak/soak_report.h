// `merge-arena soak-report LOG`: reads the output of a long bot run (its level-end lines and
// its stats.every samples), prints the samples as a table, judges them by a rule and draws the
// plot. tools/soak.py runs the game and then this.
#pragma once
#include "app/soak/soak_verdict.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace app::soak {

struct SoakReportOptions {
    std::string log;
    int64_t levels = 1; // level ends the run must have printed
    std::string rule = "flat";
    std::string plot; // empty: no plot
    std::string contentDir;
};

// Adds the `soak-report` subcommand with its options to the program's command line.
CLI::App* AddSoakReportCommand(CLI::App& cli, SoakReportOptions& options);

// What a run's output holds.
struct SoakLog {
    int64_t levelEnds = 0;
    int64_t wins = 0;
    std::vector<game::StatsSample> samples; // in the order printed
};
SoakLog ReadSoakLog(const std::string& text);

// The samples as a table, one row per sample.
std::string FormatSampleTable(const std::vector<game::StatsSample>& samples);

// Prints the report; 0 when the run printed every level end and its samples pass the rule (and
// the plot, when asked, is written), 1 otherwise.
int RunSoakReport(const SoakReportOptions& options);

} // namespace app::soak
