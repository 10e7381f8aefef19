// A request to end the run with an exit code. The `quit` command (or the game) makes it; the
// app's frame loop polls it after each frame and returns the code from main.
#pragma once

namespace engine {

class QuitRequest {
public:
    // The first request of a run decides the exit code; later ones change nothing.
    static void Request(int exitCode = 0);
    static bool IsRequested();
    static int ExitCode();
    static void Clear(); // tests
};

} // namespace engine
