/*
 * Plays a batch of game runs in worker processes and reports on them. RunBalance checks the
 * content, builds a Run and a command line for each level and run number, and gives the commands
 * to the worker pool. As workers end, a callback stores their records by level and run number
 * rather than by order of finishing. The records are then summarised, printed with the failures,
 * and written as CSV or a chart when asked. `runs` and `commands` share their indices, so neither
 * may change once the pool has started.
 */
#include "app/balance/balance_run.h"

#include "app/balance/balance_chart.h"
#include "app/balance/balance_report.h"
#include "app/balance/content_probe.h"
#include "app/balance/level_summary.h"
#include "app/balance/progress_bar.h"
#include "app/balance/run_record.h"
#include "app/balance/worker_pool.h"

#include <fmt/format.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace app::balance {
namespace {

namespace fs = std::filesystem;

constexpr const char* TOOL = "merge-arena balance";

// The SplitMix64 step: it adds a constant, then mixes with shifts and multiplications that wrap in
// unsigned arithmetic. A change here gives the runs other seeds, so earlier tables can no longer
// be reproduced.
uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::string ContentFolder(const BalanceOptions& o) {
    std::string dir = o.contentDir;
    if (dir.empty()) {
        const char* env = std::getenv("MA_CONTENT_DIR");
        dir = env && *env ? env : "content";
    }
    std::error_code ec;
    // Made absolute so that the path in the workers' commands and in the failure report does not
    // depend on the current folder. If that fails, the path is used as it was given.
    fs::path absolute = fs::absolute(dir, ec);
    return ec ? dir : absolute.lexically_normal().string();
}

// A folder of its own for the runs' data folders, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "merge-arena-balance-XXXXXX").string();
        // mkdtemp fills in the X's in place, so `pattern` then holds the folder's real name. On
        // failure `_path` stays empty, which RunBalance tests and the destructor skips.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// levelIndex is the place in the list of levels played, not the level itself: for levels 5-7,
// level 6 has index 1. It picks the row in `records`, and `number` the column.
struct Run {
    size_t levelIndex;
    int level;
    int number;
    uint64_t seed;
    std::string dataDir;
};

bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Small writes sit in the stream's buffer, so a full disk may show only at the flush; the
    // state is tested after it.
    file.flush();
    if (file) return true;
    error = fmt::format("{}: the file could not be written", path);
    return false;
}

// One line per distinct cause of failed runs, with a command to play its first run again.
std::string FailureReport(const std::vector<Run>& runs,
                          const std::vector<std::vector<RunRecord>>& records, Strategy strategy,
                          const std::string& contentDir) {
    struct Cause {
        int count = 0;
        const Run* first = nullptr;
    };
    // Grouped by level and reason, and listed in that order. `first` points into `runs`, which is
    // in run order, so it is the failed run with the lowest number.
    std::map<std::pair<int, std::string>, Cause> causes;
    for (const Run& run : runs) {
        const RunRecord& r = records[run.levelIndex][size_t(run.number)];
        if (r.kind == RunRecord::Kind::Finished) continue;
        Cause& c = causes[{run.level, r.why}];
        if (!c.first) c.first = &run;
        ++c.count;
    }
    if (causes.empty()) return "";
    std::string out = "Failed runs:\n";
    for (const auto& [key, cause] : causes) {
        // The run's own data folder has been deleted by now, so the command carries a placeholder
        // for the user to fill in.
        std::vector<std::string> command =
            WorkerCommand("merge-arena", strategy, cause.first->seed, cause.first->level,
                          "<a new folder>", contentDir);
        std::string line;
        for (const std::string& a : command) line += (line.empty() ? "" : " ") + a;
        out += fmt::format("  level {}: {} run{} {}\n    first again: {}\n", key.first, cause.count,
                           cause.count == 1 ? "" : "s", key.second, line);
    }
    return out;
}

std::string Title(const BalanceOptions& o, int first, int last) {
    std::string levels =
        first == last ? fmt::format("level {}", first) : fmt::format("levels {}-{}", first, last);
    return fmt::format("Balance: {}, {} run{} each, strategy {}, seed {}", levels, o.runs,
                       o.runs == 1 ? "" : "s", StrategyName(o.strategy), o.seed);
}

} // namespace

uint64_t RunSeed(uint64_t seed, int level, int run) {
    // Level and run go in at separate rounds. With a plain XOR of all three, level 1 run 2 and
    // level 2 run 1 would share a seed.
    return SplitMix64(SplitMix64(SplitMix64(seed) ^ uint64_t(level)) ^ uint64_t(run));
}

std::vector<std::string> WorkerCommand(const std::string& program, Strategy strategy, uint64_t seed,
                                       int level, const std::string& dataDir,
                                       const std::string& contentDir) {
    return {program,
            "--headless",
            fmt::format("--autoplay={}", StrategyName(strategy)),
            "--seed",
            std::to_string(seed),
            "--start-level",
            std::to_string(level),
            "--levels",
            "1",
            "--data-dir",
            dataDir,
            "--content",
            contentDir};
}

std::string CurrentProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

int RunBalance(const BalanceOptions& o, const std::string& program) {
    std::string contentDir = ContentFolder(o);
    std::string error;
    std::optional<int> levelCount = ProbeContent(contentDir, error);
    if (!levelCount) {
        std::fprintf(stderr, "%s: %s\n", TOOL, error.c_str());
        return 1;
    }
    int first = o.firstLevel;
    int last = o.lastLevel.value_or(*levelCount);
    // Testing the upper end is enough for options from ReadBalanceOptions: there the first level
    // is at least 1 and not after the last.
    if (last > *levelCount) {
        std::fprintf(stderr,
                     "%s: --levels %d-%d: the content has %d level%s "
                     "(Resources/Levels/LevelsOrder.json); give levels from 1 to %d\n",
                     TOOL, first, last, *levelCount, *levelCount == 1 ? "" : "s", *levelCount);
        return 2;
    }
    // Declared before the pool, so the folder is removed after the pool is gone.
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        std::fprintf(stderr, "%s: no folder for the runs' data could be made in %s\n", TOOL,
                     fs::temp_directory_path().string().c_str());
        return 1;
    }

    std::vector<int> levels;
    std::vector<Run> runs;
    std::vector<std::vector<std::string>> commands;
    for (int level = first; level <= last; ++level) {
        levels.push_back(level);
        for (int n = 0; n < o.runs; ++n) {
            Run run{levels.size() - 1, level, n, RunSeed(o.seed, level, n),
                    fmt::format("{}/level{}-run{}", scratch.Path(), level, n)};
            // Must come before the move below, after which `run.dataDir` can no longer be relied
            // on.
            commands.push_back(
                WorkerCommand(program, o.strategy, run.seed, level, run.dataDir, contentDir));
            runs.push_back(std::move(run));
        }
    }

    std::vector<std::vector<RunRecord>> records(levels.size(),
                                                std::vector<RunRecord>(size_t(o.runs)));
    ProgressBar progress(int(runs.size()), stderr);
    int done = 0, failed = 0;
    double fightSeconds = 0;
    auto start = std::chrono::steady_clock::now();
    WorkerPool pool(o.jobs, o.timeLimit);
    // The callback changes shared counters and the progress bar without a lock, so it has to be
    // called by one thread at a time.
    pool.Run(commands, [&](size_t index, WorkerOutcome&& outcome) {
        const Run& run = runs[index];
        RunRecord record = ReadRun(outcome, run.level);
        std::error_code ec;
        // Removed as soon as the run has been read, so data folders do not pile up over a long
        // batch.
        fs::remove_all(run.dataDir, ec);
        ++done;
        if (record.kind == RunRecord::Kind::Finished)
            fightSeconds += record.result.fightSeconds;
        else
            ++failed;
        records[run.levelIndex][size_t(run.number)] = std::move(record);
        progress.Update(done, failed);
    });
    progress.Finish();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<LevelSummary> summaries = Summarize(levels, records);
    std::string title = Title(o, first, last);
    std::fprintf(stdout, "%s\n%s", title.c_str(), FormatTable(summaries).c_str());
    std::string failures = FailureReport(runs, records, o.strategy, contentDir);
    if (!failures.empty()) std::fprintf(stdout, "%s", failures.c_str());
    // Flushed so that the table comes before the timings when both streams go to the same place.
    std::fflush(stdout);
    // Timings vary from machine to machine: on standard error, so the table stays comparable.
    std::fprintf(stderr,
                 "%s: %zu runs in %.1f s wall with %d jobs: %.1f runs per second, %.0f fight "
                 "seconds per wall second\n",
                 TOOL, runs.size(), wall, o.jobs, wall > 0 ? double(runs.size()) / wall : 0.0,
                 wall > 0 ? fightSeconds / wall : 0.0);

    // A failed CSV does not stop the chart: both outputs are tried, and one failure is enough for
    // exit code 1.
    int code = 0;
    if (!o.csv.empty() && !WriteFile(o.csv, FormatCsv(summaries), error)) {
        std::fprintf(stderr, "%s: %s\n", TOOL, error.c_str());
        code = 1;
    }
    if (!o.plot.empty() && !DrawChart(summaries, title, o.plot, error)) {
        std::fprintf(stderr, "%s: %s\n", TOOL, error.c_str());
        code = 1;
    }
    if (failed == int(runs.size())) {
        std::fprintf(stderr, "%s: no run finished (see the failed runs above)\n", TOOL);
        code = 1;
    }
    return code;
}

} // namespace app::balance
