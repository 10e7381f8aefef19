// Says once, at debug level, how long the start-up took: from the start of main to the end of
// the first frame drawn with a level loaded (the splash screen still covers it then), and how
// much of that went to starting the platform (loading the GL driver, the window and its context).
#pragma once
#include <chrono>

namespace app {

class StartupTimer {
public:
    using Clock = std::chrono::steady_clock;

    // Around starting the platform.
    void PlatformStarting() { _platformFrom = Clock::now(); }
    void PlatformStarted() { _platform = Clock::now() - _platformFrom; }
    // After each frame has been drawn and shown.
    void AfterFrame();

private:
    Clock::time_point _start = Clock::now();
    Clock::time_point _platformFrom = _start;
    Clock::duration _platform{0};
    int _frames = 0;
    bool _said = false;
};

} // namespace app
