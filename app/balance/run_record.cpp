/*
 * Turns the raw end of a worker process into a run record. ReadRun checks from the outside in: how
 * the process ended, its exit code, whether its output holds a level-end line, and last whether
 * that line is for the requested level. The first check that fails decides the kind and the
 * reason.
 */
#include "app/balance/run_record.h"

#include <fmt/format.h>

#include <cstring>
#include <sstream>

namespace app::balance {
namespace {

// The first error line a worker wrote, so that one cause reads the same in every run.
std::string FirstErrorLine(const std::string& err) {
    std::istringstream lines(err);
    std::string line, first;
    while (std::getline(lines, line)) {
        // Only these two spellings match; a line with "Error" can be returned only as the
        // fallback, the first non-empty line.
        if (line.find("error") != std::string::npos || line.find("ERROR") != std::string::npos)
            return line;
        if (first.empty() && !line.empty()) first = line;
    }
    return first;
}

std::string SignalName(int signal) {
    // The name comes without its prefix, KILL for 9, which reads "signal 9 (SIGKILL)"; it is null
    // for an unknown number.
    const char* name = sigabbrev_np(signal);
    return name ? fmt::format("signal {} (SIG{})", signal, name) : fmt::format("signal {}", signal);
}

RunRecord Failed(RunRecord::Kind kind, std::string why) {
    RunRecord r;
    r.kind = kind;
    r.why = std::move(why);
    return r;
}

} // namespace

RunRecord ReadRun(const WorkerOutcome& o, int level) {
    using Kind = RunRecord::Kind;
    switch (o.end) {
    case WorkerOutcome::End::NotStarted: return Failed(Kind::Crashed, o.startError);
    case WorkerOutcome::End::TimedOut: return Failed(Kind::Hung, "over the time limit, killed");
    case WorkerOutcome::End::Signaled:
        return Failed(Kind::Crashed, "killed by " + SignalName(o.signal));
    case WorkerOutcome::End::Exited: break;
    }
    if (o.exitCode != 0) {
        std::string line = FirstErrorLine(o.err);
        return Failed(Kind::Crashed, line.empty()
                                         ? fmt::format("exit code {}", o.exitCode)
                                         : fmt::format("exit code {}: {}", o.exitCode, line));
    }
    // The autoplay line may come on either stream (it is an information line of the log).
    std::vector<game::bot::LevelEnd> ends = game::bot::ReadLevelEnds(o.out);
    // Standard error is searched only when standard output held no result, so the two are never
    // mixed.
    if (ends.empty()) ends = game::bot::ReadLevelEnds(o.err);
    if (ends.empty()) return Failed(Kind::Crashed, "exit code 0 without an autoplay result line");
    // When several levels ended in one run, the last one counts.
    const game::bot::LevelEnd& last = ends.back();
    if (last.level != level)
        return Failed(Kind::Crashed,
                      fmt::format("played level {} instead of {}", last.level, level));
    RunRecord r;
    r.kind = Kind::Finished;
    r.result = last;
    return r;
}

} // namespace app::balance
