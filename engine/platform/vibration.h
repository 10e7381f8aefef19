// Device vibration: one short peek through SDL haptics where the app allowed the device and one
// is present; otherwise (desktop without a rumble device, headless, tests) an information line.
#pragma once

namespace engine {

class DeviceVibration {
public:
    static constexpr float PEEK_STRENGTH = 0.5f;
    static constexpr unsigned PEEK_MILLISECONDS = 40;

    // The app allows the device when it runs with a window; off by default.
    static void UseDevice(bool use);
    static void Peek();
    // Closes the haptic device (the app, at exit).
    static void Shutdown();
};

} // namespace engine
