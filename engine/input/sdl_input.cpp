/*
 * Listens to the platform's SDL events for as long as the object lives and queues the matching
 * input events on one InputService. Handle sorts them by type; mouse buttons and keys need no
 * memory here, while HandleFinger remembers which finger is the pointer. Positions become screen
 * pixels before they are queued. Mouse events that SDL makes up from touches are dropped, so one
 * tap does not press twice.
 */
#include "engine/input/sdl_input.h"

#include "engine/input/input_service.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"

#include <SDL.h>

namespace engine {
namespace {

// Physical key positions, so the backquote key opens the console whatever the layout.
KeyCode KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(int(KeyCode::A) + (code - SDL_SCANCODE_A));
    // SDL puts 0 after 9, while KeyCode starts its digits with Alpha0. So 1 to 9 go by offset (3
    // gives Alpha1 + 2, Alpha3) and 0 has its own case below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(int(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(int(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
    }
}

Vec2 MousePoint(int x, int y) { return Screen::WindowToScreen(Vec2(float(x), float(y))); }

// Finger positions come normalised to the window.
Vec2 FingerPoint(float x, float y) {
    // The window size is read for each event, so a resize takes effect at once: x = 0.5 in a
    // window 800 wide is 400.
    Vec2Int window = Platform::Instance().WindowSize();
    return Screen::WindowToScreen(Vec2(x * float(window.x), y * float(window.y)));
}

void HandleMouseButton(const SDL_MouseButtonEvent& b, bool down, InputService& input) {
    if (b.which == SDL_TOUCH_MOUSEID) return; // already seen as a finger
    Vec2 at = MousePoint(b.x, b.y);
    switch (b.button) {
    // The left button goes through the pointer calls because it carries a position; the right and
    // middle buttons are queued as plain keys without one.
    case SDL_BUTTON_LEFT: down ? input.QueuePointerDown(at) : input.QueuePointerUp(at); break;
    case SDL_BUTTON_RIGHT: input.QueueKey(KeyCode::Mouse1, down); break;
    case SDL_BUTTON_MIDDLE: input.QueueKey(KeyCode::Mouse2, down); break;
    default: break;
    }
}

} // namespace

SdlInputSource::SdlInputSource(InputService& input) : _input(input) {
    // The callback captures this, so the listener must be removed before the object goes away.
    _listener = Platform::Instance().AddEventListener([this](const SDL_Event& e) { Handle(e); });
}

SdlInputSource::~SdlInputSource() { Platform::Instance().RemoveEventListener(_listener); }

void SdlInputSource::HandleFinger(const SDL_Event& e) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    Vec2 at = FingerPoint(f.x, f.y);
    if (e.type == SDL_FINGERDOWN) {
        if (_fingerDown) return;
        _fingerDown = true;
        _pointerFinger = f.fingerId;
        _input.QueuePointerDown(at, true);
        return;
    }
    // Motion and lifting count only for the finger that pressed. After a focus loss no finger is
    // tracked, so the rest of that touch is dropped here too.
    if (!_fingerDown || f.fingerId != _pointerFinger) return;
    if (e.type == SDL_FINGERMOTION) {
        _input.QueuePointerMove(at);
    } else {
        _fingerDown = false;
        _input.QueuePointerUp(at, true);
    }
}

void SdlInputSource::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN, _input);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            _input.QueuePointerMove(MousePoint(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(e); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key makes SDL send further key-down events marked as repeats; only the real press
        // and release are queued.
        if (!e.key.repeat)
            _input.QueueKey(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) _input.QueuePointerLeave();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Forgetting the finger lets the next touch start a new press even if the old finger's
            // lift never arrives.
            _fingerDown = false;
            _input.QueueReleaseAll();
        }
        break;
    default: break;
    }
}

} // namespace engine
