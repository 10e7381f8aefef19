// Says once, at debug level, how long the start-up took: from the start of main to the end of
// the first frame drawn with a level loaded (the splash screen still covers it then).
#pragma once
#include <chrono>

namespace app {

class StartupTimer {
public:
    // After each frame has been drawn and shown.
    void AfterFrame();

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    int _frames = 0;
    bool _said = false;
};

} // namespace app
