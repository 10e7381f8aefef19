#include "engine/console/console_input.h"

#include "engine/console/console.h"

#include <cerrno>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace engine {

ConsoleInput::ConsoleInput(int fd) : _fd(fd), _thread([this] { Read(); }) {}

ConsoleInput::~ConsoleInput() {
    _stop = true;
    _thread.join();
}

// Polls with a timeout so that the destructor is never stuck behind a blocking read.
void ConsoleInput::Read() {
    std::string pending;
    char buffer[4096];
    while (!_stop) {
        pollfd p{_fd, POLLIN, 0};
        int ready = poll(&p, 1, 100);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        ssize_t n = read(_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            if (!pending.empty()) Console::Post(pending); // a last line without a line end
            break;
        }
        pending.append(buffer, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            Console::Post(pending.substr(0, end));
    }
    _open = false;
}

} // namespace engine
