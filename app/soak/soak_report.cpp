/*
 * Turns the captured text of a bot run into a printed report and an exit code. The log is read
 * whole into memory and parsed into level ends and stats samples; the samples then go through
 * Judge, and the resulting Verdict feeds both the printed lines and the optional plot. Failures
 * are gathered in one flag instead of ending the report, so a run that stopped early still gets
 * its table, verdict and plot. Only an unreadable log returns at once.
 */
#include "app/soak/soak_report.h"

#include "app/soak/soak_plot.h"
#include "game/bot/level_end_line.h"

#include "engine/assets/content.h"

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace app::soak {
namespace {

constexpr const char* TOOL = "merge-arena soak-report";

// An empty file counts as read: inserting nothing sets the fail bit on `all`, not on `file`, so
// the result is true with an empty text.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream all;
    all << file.rdbuf();
    text = all.str();
    return bool(file) || file.eof();
}

void PrintVerdict(const Verdict& v) {
    std::printf("rule: %s\n", RuleText(v.rule).c_str());
    if (v.rule == Rule::None) return;
    if (!v.judged) {
        std::printf("not judged: fewer than %zu samples\n", MIN_SAMPLES);
        return;
    }
    // One index serves both arrays, since Judge fills v.metrics in the order of METRICS.
    for (size_t m = 0; m < METRICS.size(); ++m) {
        const MetricVerdict& mv = v.metrics[m];
        std::printf("  %-8s %12.1f -> %12.1f, limit %12.1f: %s\n", METRICS[m].name, mv.before,
                    mv.after, mv.limit, mv.Grew() ? "GREW" : "flat");
    }
}

std::string Title(const SoakLog& log) {
    const auto& s = log.samples;
    // The interval comes from the first two samples alone: samples at levels 50 and 100 give "a
    // sample every 50 levels". With fewer than two there is no interval to name.
    std::string every =
        s.size() > 1 ? fmt::format(", a sample every {} levels", s[1].levels - s[0].levels) : "";
    return fmt::format("soak: {} levels ({} won){}", log.levelEnds, log.wins, every);
}

} // namespace

// CLI11 keeps references to the fields of `o` and writes them while parsing, so `o` must outlive
// the parse.
CLI::App* AddSoakReportCommand(CLI::App& cli, SoakReportOptions& o) {
    CLI::App* sub = cli.add_subcommand(
        "soak-report", "Read the output of a long bot run (--autoplay --levels N with\n"
                       "--exec \"stats.every E\"), print its samples, judge whether\n"
                       "they stay flat and draw them");
    sub->add_option("LOG", o.log, "The run's output (standard output and error)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("--levels", o.levels, "Level ends the run must have printed")
        ->required()
        ->check(CLI::Range(int64_t(1), int64_t(1000000000)));
    sub->add_option("--rule", o.rule,
                    "flat (the long run, default), bounded (a short\nrun) or none (only count "
                    "the level ends)")
        ->check(CLI::IsMember({"flat", "bounded", "none"}));
    sub->add_option("--plot", o.plot, "Draw the samples")->type_name("FILE.png");
    sub->add_option("--content", o.contentDir,
                    "Content folder, for the plot's font\n(default $MA_CONTENT_DIR, else "
                    "./content)")
        ->type_name("DIR");
    return sub;
}

SoakLog ReadSoakLog(const std::string& text) {
    SoakLog log;
    for (const game::bot::LevelEnd& end : game::bot::ReadLevelEnds(text)) {
        ++log.levelEnds;
        log.wins += end.won;
    }
    // A second pass over the same text; lines that do not parse as a sample are skipped.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (auto sample = game::ParseStatsSample(line)) log.samples.push_back(*sample);
    return log;
}

std::string FormatSampleTable(const std::vector<game::StatsSample>& samples) {
    std::string table = fmt::format("{:>8}", "levels");
    for (const Metric& m : METRICS) table += fmt::format(" {:>9}", m.name);
    table += '\n';
    for (const game::StatsSample& s : samples) {
        // The widths 8 and 9 repeat those of the heading row and must change with them, or the
        // columns no longer line up.
        table += fmt::format("{:>8}", s.levels);
        for (const Metric& m : METRICS) table += fmt::format(" {:>9}", s.stats.*m.field);
        table += '\n';
    }
    return table;
}

int RunSoakReport(const SoakReportOptions& o) {
    std::string text;
    if (!ReadFile(o.log, text)) {
        std::fprintf(stderr, "%s: %s could not be read\n", TOOL, o.log.c_str());
        return 1;
    }
    Rule rule = Rule::Flat;
    // IsMember admits just the names ReadRule knows; for another name `rule` would stay Flat.
    ReadRule(o.rule, rule); // checked with the options
    const SoakLog log = ReadSoakLog(text);
    bool ok = true;
    std::printf("%s: %lld of %lld level ends (%lld won), %zu samples\n", o.log.c_str(),
                (long long)log.levelEnds, (long long)o.levels, (long long)log.wins,
                log.samples.size());
    if (log.levelEnds < o.levels) {
        std::printf("the run ended early: %lld level ends, %lld asked\n", (long long)log.levelEnds,
                    (long long)o.levels);
        ok = false;
    }
    if (!log.samples.empty()) std::printf("%s", FormatSampleTable(log.samples).c_str());
    const Verdict verdict = Judge(log.samples, rule);
    PrintVerdict(verdict);
    // Too few samples fail here too, unless the rule is None. An earlier failure is kept by the
    // `&& ok`.
    ok = verdict.Passed() && ok;
    if (!o.plot.empty()) {
        // The root has to be set before drawing, which takes its font from the content folder.
        if (!o.contentDir.empty()) engine::Content::SetRoot(o.contentDir);
        std::string error;
        if (DrawSoakPlot(log.samples, verdict, Title(log), o.plot, error)) {
            std::printf("plot: %s\n", o.plot.c_str());
        } else {
            std::fprintf(stderr, "%s: %s\n", TOOL, error.c_str());
            ok = false;
        }
    }
    std::printf("%s\n", ok ? "passed" : "FAILED");
    std::fflush(stdout);
    return ok ? 0 : 1;
}

} // namespace app::soak
