/*
 * Sends lines through one spdlog logger to a shared sink list, which holds stderr and each living
 * LogCapture. Write is the common way out; WriteOnce lets the first copy of a line through to it
 * and counts the rest until WriteRepeats sums them up. Logger, sinks and repeat counts are created
 * on first use, so static initialisers can already log. Locks guard the repeat counts and captured
 * lines, and the error count is atomic.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <map>

namespace engine {
namespace {

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    // Reached only by a value outside the enum.
    return spdlog::level::info;
}

// Captures join and leave this sink list, which locks, so lines may be logged from any thread.
std::shared_ptr<spdlog::sinks::dist_sink_mt>& Sinks() {
    static auto sinks = [] {
        auto dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
        auto out = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        out->set_pattern("[%l] %v");
        dist->add_sink(out);
        return dist;
    }();
    return sinks;
}

std::shared_ptr<spdlog::logger>& Logger() {
    // Starts at info, so debug lines are dropped until SetLevel lowers the level. The logger
    // filters before its sinks, so captures miss those lines too.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("merge-arena", Sinks());
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}

} // namespace

// Stores each line with its level mapped back to LogLevel: critical counts as Error, trace as
// Debug.
struct LogCapture::Impl : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> lines;
    // Separate from the mutex base_sink holds around sink_it_, so that LogCapture can lock the
    // lines when reading or clearing them.
    mutable std::mutex linesMutex;
    void sink_it_(const spdlog::details::log_msg& msg) override {
        LogLevel level = msg.level >= spdlog::level::err    ? LogLevel::Error
                         : msg.level == spdlog::level::warn ? LogLevel::Warning
                         : msg.level == spdlog::level::info ? LogLevel::Info
                                                            : LogLevel::Debug;
        std::lock_guard lock(linesMutex);
        // The payload is only a view into the message, so the text is copied. It carries no level
        // prefix.
        lines.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

namespace Log {

namespace {
std::atomic<uint64_t> g_errorLines{0};
} // namespace

void Write(LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) g_errorLines.fetch_add(1, std::memory_order_relaxed);
    // The line is passed as an argument, not as the format, so braces inside it are printed as
    // they are.
    Logger()->log(ToSpd(level), "{}", line);
}

uint64_t ErrorLines() { return g_errorLines.load(std::memory_order_relaxed); }

namespace {
struct Repeats {
    std::mutex mutex;
    std::map<std::string, size_t> counts; // by line: the times it came after the first
};
Repeats& RepeatCounts() {
    static Repeats repeats;
    return repeats;
}
} // namespace

// The whole text is the key, so a message containing a changing number counts as new each time.
// The level is not part of the key.
void WriteOnce(LogLevel level, const std::string& line) {
    {
        Repeats& r = RepeatCounts();
        std::lock_guard lock(r.mutex);
        auto [it, first] = r.counts.try_emplace(line, 0);
        if (!first) {
            ++it->second;
            return;
        }
    }
    // Written after the lock is released, so slow output does not hold up other threads that are
    // counting.
    Write(level, line);
}

// Three equal lines give one written at once and a count of 2, reported here as "2 more times".
// Swapping the map out under the lock also resets it, so the next occurrence is written in full
// again. Lines that came once add nothing.
void WriteRepeats() {
    std::map<std::string, size_t> counts;
    {
        Repeats& r = RepeatCounts();
        std::lock_guard lock(r.mutex);
        counts.swap(r.counts);
    }
    for (const auto& [line, times] : counts)
        if (times > 0)
            Write(LogLevel::Error,
                  fmt::format("{} more time{}: {}", times, times == 1 ? "" : "s", line));
}

void SetLevel(LogLevel level) { Logger()->set_level(ToSpd(level)); }

// Matches exact lower-case names and accepts "warn" for "warning". On an unknown name it returns
// false and leaves out unchanged.
bool ParseLevel(const std::string& text, LogLevel& out) {
    if (text == "debug")
        out = LogLevel::Debug;
    else if (text == "info")
        out = LogLevel::Info;
    else if (text == "warning" || text == "warn")
        out = LogLevel::Warning;
    else if (text == "error")
        out = LogLevel::Error;
    else
        return false;
    return true;
}

} // namespace Log

LogCapture::LogCapture() : _impl(std::make_shared<Impl>()) {
    // The sink itself filters nothing; what arrives is decided by the logger's level alone.
    _impl->set_level(spdlog::level::trace);
    Logger();
    Sinks()->add_sink(_impl);
}

// The sink list shares ownership of the sink, so it must be taken out here or it would go on
// collecting.
LogCapture::~LogCapture() { Sinks()->remove_sink(_impl); }

// Returns a copy made under the lock, so the caller can walk it while other threads log.
std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_impl->linesMutex);
    return _impl->lines;
}

// Searches a snapshot from Lines and takes no lock itself: the mutex is not recursive, so holding
// it while calling Lines would deadlock. Count follows the same rule.
bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& l : Lines())
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : Lines()) n += l.level == level;
    return n;
}

// Forgets the lines collected so far; the capture stays attached and goes on collecting.
void LogCapture::Clear() {
    std::lock_guard lock(_impl->linesMutex);
    _impl->lines.clear();
}

} // namespace engine
