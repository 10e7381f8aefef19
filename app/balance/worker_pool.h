// Runs programs as worker processes, at most J at a time: each is started without a shell
// (posix_spawn with an argument vector), its standard output and error are collected, and a
// worker that outlives the time limit is killed. A worker that cannot start, crashes or hangs
// is one outcome among others; it never stops the pool.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace app::balance {

struct WorkerOutcome {
    enum class End { Exited, Signaled, TimedOut, NotStarted };
    End end = End::NotStarted;
    int exitCode = 0;       // Exited
    int signal = 0;         // Signaled (and the kill of a TimedOut worker)
    std::string out;        // standard output (its tail when very long)
    std::string err;        // standard error (its tail when very long)
    std::string startError; // NotStarted: why
    double wallSeconds = 0;
};

class WorkerPool {
public:
    WorkerPool(int jobs, double timeLimitSeconds) : _jobs(jobs), _timeLimit(timeLimitSeconds) {}

    // Runs every command (argv[0] is the program's path) and calls onDone on this thread as
    // each one ends, in the order they end, with the command's index.
    void Run(const std::vector<std::vector<std::string>>& commands,
             const std::function<void(size_t index, WorkerOutcome&& outcome)>& onDone);

private:
    int _jobs;
    double _timeLimit;
};

} // namespace app::balance
