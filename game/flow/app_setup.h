// Application set-up: once at start-up, after the first scene's objects exist, the target
// frame rate is taken from ApplicationConfig.
#pragma once

namespace game {

class AppSetup {
public:
    // Sets the frame rate from ApplicationConfig; keeps the platform's rate when the
    // configuration cannot be read (the look-up logs why).
    static void Init();
    static void SetTargetFrameRate(int frameRate);
};

} // namespace game
