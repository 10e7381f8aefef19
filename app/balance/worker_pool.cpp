/*
 * Drives a set of child processes from one thread. Run fills free slots through Start, sleeps in
 * poll until there is output or a deadline, then drains the pipes, kills workers past their
 * deadline, collects ended ones through Reap and hands their outcomes to onDone. A worker is
 * reaped only after both its pipes have closed or it has been killed. Draining goes on while
 * workers run, because a full pipe would block the worker writing to it.
 */
#include "app/balance/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fmt/format.h>
#include <optional>

extern char** environ;

namespace app::balance {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A chatty worker keeps only the end of what it wrote; the result line comes last.
constexpr size_t MAX_KEPT_OUTPUT = 256 * 1024;

// The read end of a pipe, -1 once closed. It has no destructor that closes the descriptor, so a
// Running can be moved into and within a vector without losing its pipes; closing is left to Drain
// and CloseAll.
struct Stream {
    int fd = -1;

    bool Open() const { return fd >= 0; }
    // Appends what is there to `text`; closes the stream at its end.
    void Drain(std::string& text) {
        char buffer[16384];
        // Reads until nothing is left for now. This relies on the non-blocking mode set in
        // Pipe::Make: a blocking read would hold up the whole pool for one quiet worker.
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, size_t(n));
                // Trimmed after each read, so the text never grows more than one buffer past the
                // limit. The cut is by bytes and can fall inside a line.
                if (text.size() > MAX_KEPT_OUTPUT) text.erase(0, text.size() - MAX_KEPT_OUTPUT);
                continue;
            }
            if (n < 0 && (errno == EINTR)) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // Zero bytes means that no write end is open any more; any other read error ends the
            // stream in the same way.
            close(fd);
            fd = -1;
            return;
        }
    }
};

struct Running {
    size_t index = 0;
    pid_t pid = -1;
    SteadyClock::time_point started;
    SteadyClock::time_point deadline;
    // Set once the kill has been sent: it stops a second one and makes Reap report a timeout.
    bool killed = false;
    WorkerOutcome outcome;
    Stream out, err;

    void DrainAll() {
        if (out.Open()) out.Drain(outcome.out);
        if (err.Open()) err.Drain(outcome.err);
    }
    void CloseAll() {
        for (Stream* s : {&out, &err})
            if (s->Open()) {
                close(s->fd);
                s->fd = -1;
            }
    }
};

struct Pipe {
    int read = -1, write = -1;
    bool Make() {
        int fds[2];
        // Close-on-exec keeps these descriptors out of workers started later. Otherwise a later
        // worker would hold an earlier one's write end, and that pipe would not close when its own
        // worker ended.
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        // Only the read end is non-blocking; the worker writes to an ordinary blocking pipe.
        fcntl(read, F_SETFL, O_NONBLOCK);
        return true;
    }
    void Close() {
        if (read >= 0) close(read);
        if (write >= 0) close(write);
        read = write = -1;
    }
};

// Starts one worker: stdin from /dev/null, stdout and stderr into pipes. Empty on failure, with
// the reason in `error`.
std::optional<Running> Start(const std::vector<std::string>& command, std::string& error) {
    if (command.empty()) {
        error = "no program given";
        return std::nullopt;
    }
    Pipe out, err;
    if (!out.Make() || !err.Make()) {
        // The message is made before the Close calls, which may change errno.
        error = fmt::format("no pipe for its output: {}", std::strerror(errno));
        out.Close();
        err.Close();
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies at 1 and 2 do not inherit close-on-exec, so they stay open in the worker while
    // the original ends close.
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);

    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Running r;
    // The error number is returned, not left in errno, hence strerror(rc) below. The path is used
    // as given, with no search through PATH.
    int rc = posix_spawn(&r.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The pool must give up its own write ends, or the read ends would never reach their end after
    // the worker exits.
    close(out.write);
    close(err.write);
    if (rc != 0) {
        error = fmt::format("{} could not be started: {}", command[0], std::strerror(rc));
        close(out.read);
        close(err.read);
        return std::nullopt;
    }
    r.out.fd = out.read;
    r.err.fd = err.read;
    return r;
}

// True once the worker has ended and been reaped (its outcome filled in).
bool Reap(Running& r, bool wait) {
    int status = 0;
    pid_t got;
    do {
        got = waitpid(r.pid, &status, wait ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    // Without waiting, waitpid gives 0 while the worker still runs; the caller then tries again in
    // its next round.
    if (got != r.pid) return false;
    // Tested before the status: a worker that exits by itself just before the signal lands is
    // still reported as timed out.
    if (r.killed) {
        r.outcome.end = WorkerOutcome::End::TimedOut;
        r.outcome.signal = SIGKILL;
    } else if (WIFSIGNALED(status)) {
        r.outcome.end = WorkerOutcome::End::Signaled;
        r.outcome.signal = WTERMSIG(status);
    } else {
        r.outcome.end = WorkerOutcome::End::Exited;
        r.outcome.exitCode = WEXITSTATUS(status);
    }
    return true;
}

} // namespace

void WorkerPool::Run(const std::vector<std::vector<std::string>>& commands,
                     const std::function<void(size_t, WorkerOutcome&&)>& onDone) {
    auto limit = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(_timeLimit));
    std::vector<Running> running;
    size_t next = 0;
    while (next < commands.size() || !running.empty()) {
        while (next < commands.size() && int(running.size()) < _jobs) {
            size_t index = next++;
            std::string error;
            std::optional<Running> r = Start(commands[index], error);
            if (!r) {
                WorkerOutcome failed;
                failed.end = WorkerOutcome::End::NotStarted;
                failed.startError = error;
                onDone(index, std::move(failed));
                // A failed start takes no slot, so the next command is tried at once.
                continue;
            }
            r->index = index;
            r->started = SteadyClock::now();
            r->deadline = r->started + limit;
            running.push_back(std::move(*r));
        }
        if (running.empty()) continue;

        // Wait for output, or at most until the nearest deadline (and briefly for workers whose
        // pipes have closed but that have not been reaped yet).
        std::vector<pollfd> fds;
        auto now = SteadyClock::now();
        auto wake = now + std::chrono::milliseconds(50);
        for (Running& r : running) {
            for (Stream* s : {&r.out, &r.err})
                if (s->Open()) fds.push_back({s->fd, POLLIN, 0});
            if (!r.killed) wake = std::min(wake, r.deadline);
        }
        auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
        // A deadline 20 ms away gives 20, one already past gives 0, and a distant one gives 50.
        int timeout = int(std::clamp<int64_t>(waitMs, 0, 50));
        if (!fds.empty()) {
            poll(fds.data(), fds.size(), timeout);
        } else {
            // With no descriptors this is a plain sleep of at most 2 ms, as no pipe is left to
            // announce the worker's exit.
            poll(nullptr, 0, std::min(timeout, 2));
        }

        now = SteadyClock::now();
        for (size_t i = 0; i < running.size();) {
            Running& r = running[i];
            r.DrainAll();
            if (!r.killed && now >= r.deadline) {
                kill(r.pid, SIGKILL);
                r.killed = true;
            }
            bool closed = !r.out.Open() && !r.err.Open();
            // A worker that ended with its pipes still held open by nothing else is reaped once
            // they close; a killed one is reaped at once (its pipes close with it).
            if ((closed || r.killed) && Reap(r, r.killed)) {
                // Picks up what was written after the drain above. CloseAll then drops a pipe that
                // some child of the worker may still hold open.
                r.DrainAll();
                r.CloseAll();
                r.outcome.wallSeconds = std::chrono::duration<double>(now - r.started).count();
                // Outcome and index are taken out before the erase, which invalidates `r`. The
                // index `i` then stands for the next worker, so it is not advanced.
                WorkerOutcome outcome = std::move(r.outcome);
                size_t index = r.index;
                running.erase(running.begin() + long(i));
                onDone(index, std::move(outcome));
                continue;
            }
            ++i;
        }
    }
}

} // namespace app::balance
