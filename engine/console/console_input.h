// Reads console commands from a file descriptor (standard input for --console) on its own
// thread and posts each line to the console; the commands run on the main thread at the start
// of the next frame. Reading ends at the end of the input or when the reader is destroyed.
// A line longer than MAX_LINE bytes is dropped with an error (the reader never holds more).
#pragma once
#include <atomic>
#include <thread>

namespace engine {

class ConsoleInput {
public:
    static constexpr size_t MAX_LINE = size_t{64} * 1024;

    explicit ConsoleInput(int fd = 0);
    // Stops the thread (within a tenth of a second) and joins it.
    ~ConsoleInput();
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

    // False once the input has ended or failed.
    bool IsOpen() const { return _open; }

private:
    void Read();

    int _fd;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _open{true};
    std::thread _thread;
};

} // namespace engine
