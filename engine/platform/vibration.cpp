/*
 * Plays a short rumble on the first haptic device that supports it, and logs the peek instead when
 * the device is off, absent or fails. The device is opened on the first peek that needs it.
 */
#include "engine/platform/vibration.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace engine {

namespace {
struct HapticState {
    bool useDevice = false;
    bool tried = false; // the device is looked for once
    SDL_Haptic* haptic = nullptr;
};
HapticState& State() {
    static HapticState state;
    return state;
}

SDL_Haptic* OpenHaptic() {
    HapticState& s = State();
    if (s.tried) return s.haptic;
    // Set before the search, so a failed search is not repeated on every peek.
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics() && !s.haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleInit(h) == 0)
            s.haptic = h;
        else if (h)
            SDL_HapticClose(h);
    }
    // A device that was found keeps the subsystem running until Shutdown.
    if (!s.haptic) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return s.haptic;
}
} // namespace

void DeviceVibration::UseDevice(bool use) { State().useDevice = use; }

void DeviceVibration::Peek() {
    SDL_Haptic* haptic = State().useDevice ? OpenHaptic() : nullptr;
    if (haptic && SDL_HapticRumblePlay(haptic, PEEK_STRENGTH, PEEK_MILLISECONDS) == 0) return;
    Log::Info("vibration: peek");
}

void DeviceVibration::Shutdown() {
    HapticState& s = State();
    if (s.haptic) {
        SDL_HapticClose(s.haptic);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    // Also switches device use off and allows a new search after the next UseDevice(true).
    s = HapticState{};
}

} // namespace engine
