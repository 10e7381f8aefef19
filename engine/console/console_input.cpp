#include "engine/console/console_input.h"

#include "engine/console/console.h"
#include "engine/core/log.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace engine {

ConsoleInput::ConsoleInput(int fd) : _fd(fd), _thread([this] { Read(); }) {}

ConsoleInput::~ConsoleInput() {
    _stop = true;
    _thread.join();
}

// Cuts the bytes read into lines, each posted once complete. Every byte is looked at once, and
// an over-long line is skipped up to its end rather than kept.
class LineSplitter {
public:
    void Add(const char* bytes, size_t size) {
        for (const char* end = bytes + size; bytes < end;) {
            const char* lineEnd = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
            const char* stop = lineEnd ? lineEnd : end;
            Append(bytes, size_t(stop - bytes));
            if (lineEnd) EndLine();
            bytes = lineEnd ? lineEnd + 1 : end;
        }
    }
    // The last line, when the input ends without a line end.
    void Finish() {
        if (!_pending.empty() || _tooLong) EndLine();
    }

private:
    void Append(const char* bytes, size_t size) {
        if (_tooLong) return;
        if (_pending.size() + size > ConsoleInput::MAX_LINE) {
            _tooLong = true;
            _pending.clear();
            _pending.shrink_to_fit();
            return;
        }
        _pending.append(bytes, size);
    }
    void EndLine() {
        ++_line;
        if (_tooLong)
            Log::Error("console input: line {} is longer than {} bytes; it was dropped", _line,
                       ConsoleInput::MAX_LINE);
        else
            Console::Post(std::move(_pending));
        _pending.clear();
        _tooLong = false;
    }

    std::string _pending;
    bool _tooLong = false;
    size_t _line = 0;
};

// Polls with a timeout so that the destructor is never stuck behind a blocking read; at the end
// of the input the thread ends (it never spins on it).
void ConsoleInput::Read() {
    LineSplitter lines;
    char buffer[64 * 1024];
    while (!_stop) {
        pollfd p{_fd, POLLIN, 0};
        int ready = poll(&p, 1, 100);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        ssize_t n = read(_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            lines.Finish();
            break;
        }
        lines.Add(buffer, size_t(n));
    }
    _open = false;
}

} // namespace engine
