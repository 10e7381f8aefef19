// Turns the platform's SDL mouse, touch, keyboard and window events into input events for one
// input service: the left mouse button and the first finger on the screen are the one primary
// pointer.
#pragma once
#include <cstdint>

union SDL_Event;

namespace engine {

class InputService;

class SdlInputSource {
public:
    explicit SdlInputSource(InputService& input); // listens to the platform's events
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Handle(const SDL_Event& event);

private:
    void HandleFinger(const SDL_Event& event);

    InputService& _input;
    uint64_t _listener = 0;
    // The finger that acts as the pointer; later fingers are ignored until it lifts.
    int64_t _pointerFinger = 0;
    bool _fingerDown = false;
};

} // namespace engine
