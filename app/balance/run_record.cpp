#include "app/balance/run_record.h"

#include <fmt/format.h>

#include <cstring>
#include <regex>
#include <sstream>

namespace app::balance {
namespace {

const std::regex& AutoplayLine() {
    static const std::regex line(
        R"(autoplay: level (\d+) (\S+) (won|lost), fight ([0-9]+(?:\.[0-9]+)?) s, merges (\d+), )"
        R"(equips (\d+), hero (\d+)/(\d+), coins (-?\d+))");
    return line;
}

// The first error line a worker wrote, so that one cause reads the same in every run.
std::string FirstErrorLine(const std::string& err) {
    std::istringstream lines(err);
    std::string line, first;
    while (std::getline(lines, line)) {
        if (line.find("error") != std::string::npos || line.find("ERROR") != std::string::npos)
            return line;
        if (first.empty() && !line.empty()) first = line;
    }
    return first;
}

std::string SignalName(int signal) {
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

std::optional<AutoplayResult> FindAutoplayResult(const std::string& text) {
    std::optional<AutoplayResult> found;
    for (std::sregex_iterator it(text.begin(), text.end(), AutoplayLine()), end; it != end; ++it) {
        const std::smatch& m = *it;
        AutoplayResult r;
        try {
            r.level = std::stoi(m[1]);
            r.scene = m[2];
            r.won = m[3] == "won";
            r.fightSeconds = std::stod(m[4]);
            r.merges = std::stoi(m[5]);
            r.equips = std::stoi(m[6]);
            r.heroHealth = std::stoi(m[7]);
            r.heroMaxHealth = std::stoi(m[8]);
            r.coins = std::stoi(m[9]);
        } catch (const std::exception&) {
            continue; // a number beyond its type: not a line of ours
        }
        found = r;
    }
    return found;
}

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
    std::optional<AutoplayResult> result = FindAutoplayResult(o.out);
    if (!result) result = FindAutoplayResult(o.err);
    if (!result) return Failed(Kind::Crashed, "exit code 0 without an autoplay result line");
    if (result->level != level)
        return Failed(Kind::Crashed,
                      fmt::format("played level {} instead of {}", result->level, level));
    RunRecord r;
    r.kind = Kind::Finished;
    r.result = *result;
    return r;
}

} // namespace app::balance
