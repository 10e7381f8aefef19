// Information, warning and error lines through spdlog, and a capture sink for tests.
#pragma once
#include <fmt/format.h>

#include <cstdint>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Write(LogLevel level, const std::string& line);
// Error lines written since the program started (a watcher compares two counts; nothing kept).
uint64_t ErrorLines();
void SetLevel(LogLevel level);
bool ParseLevel(const std::string& text, LogLevel& out);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Debug(fmt::format_string<A...> f, A&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<A>(args)...));
}

// For errors that can come again every frame (a hook that fails, a font that is missing, a
// configuration that cannot be read): the first line of each cause (its text) is written, later
// ones are counted, and WriteRepeats sums them up. Each world starts the count afresh.
void WriteOnce(LogLevel level, const std::string& line);
template <class... A>
void ErrorOnce(fmt::format_string<A...> f, A&&... args) {
    WriteOnce(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
}
// One line per cause that came again: how many more times. Then forgets them all.
void WriteRepeats();
} // namespace Log

// Collects every line written while it lives (tests assert on them).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    bool Contains(const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

} // namespace engine
