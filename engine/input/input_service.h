// InputService: the per-world input state. Platform events and the scripted source queue
// pointer and key events; the Input phase applies them at the start of the frame, so the whole
// frame reads one consistent state (pressed, released and held this frame). A key changes at
// most once a frame: a press and its release queued for one frame are seen in two frames, each
// at the position it happened at, and a release comes in a frame after the pointer moved. In the
// Pointer phase a press that the user interface did not take is sent to the behaviours of the
// collider under the pointer (nearest hit of the main camera's ray).
#pragma once
#include "engine/core/world.h"
#include "engine/input/input_bindings.h"
#include "engine/input/key_code.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SdlInputSource;

// One input event as it was queued (recordings store and replay these).
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerLeave, Key, ReleaseAll };
    Type type;
    Vec2 position{0}; // screen pixels
    KeyCode key = KeyCode::None;
    bool down = false;
    bool touch = false;
};

struct ButtonState {
    bool held = false; // down at the end of the event processing of this frame
    bool down = false; // went down this frame
    bool up = false;   // went up this frame
};

class InputService final : public Service {
public:
    explicit InputService(World& world);
    ~InputService() override;
    static InputService& Of(World& world) { return world.GetService<InputService>(); }

    // ---- feeding: positions in screen pixels (origin bottom-left, +Y up) ----
    // A touch pointer leaves the screen when it is released; a mouse stays until it leaves.
    void QueuePointerDown(Vec2 screen, bool touch = false);
    void QueuePointerMove(Vec2 screen);
    void QueuePointerUp(Vec2 screen, bool touch = false);
    void QueuePointerLeave();
    void QueueKey(KeyCode key, bool down);
    void QueueReleaseAll(); // focus lost: everything held goes up

    // ---- recording and replaying ----
    // Called in the Input phase with each event that arrived since the previous frame.
    void SetEventTap(std::function<void(const InputEvent&)> tap) { _tap = std::move(tap); }
    // While only injected events count, what the platform and the scripted source queue is
    // dropped (a replay feeds the recorded events instead).
    void SetOnlyInjected(bool only) { _onlyInjected = only; }
    // Queues an event even while only injected events count.
    void Inject(const InputEvent& e) { _queue.push_back(e); }

    // ---- reading ----
    ButtonState Key(KeyCode key) const;
    ButtonState Pointer() const { return Key(KeyCode::Mouse0); }
    Vec2 PointerPosition() const { return _pointerPosition; }
    // A mouse over the window, or a finger on the screen.
    bool PointerPresent() const { return _pointerPresent; }
    // A named button: any of its keys. An unknown name is an error (logged once) and reads up.
    ButtonState Button(std::string_view name);
    const InputBindings& Bindings();
    void SetBindings(InputBindings bindings);

    // The user interface took this frame's press, so the world does not see it.
    void ConsumePress() { _pressConsumed = true; }
    bool PressConsumed() const { return _pressConsumed; }

private:
    using EventType = InputEvent::Type;
    using Event = InputEvent;

    void Queue(const Event& e);
    void ApplyEvents();
    bool MustWait(const Event& e) const; // true: it and what follows wait a frame
    void Apply(const Event& e);
    void SetKey(KeyCode key, bool down);
    void PressColliderUnderPointer();

    World& _world;
    std::vector<World::HookId> _hooks;
    std::unique_ptr<SdlInputSource> _sdl;
    std::vector<Event> _queue;
    std::vector<Event> _applying; // this frame's events, kept to reuse its storage
    size_t _carried = 0;          // events at the front of _queue held over from a frame before
    std::function<void(const InputEvent&)> _tap;
    bool _onlyInjected = false;
    std::array<ButtonState, KEY_CODE_COUNT> _keys{};
    std::array<bool, KEY_CODE_COUNT> _changedThisFrame{};
    bool _pointerChangedThisFrame = false; // the primary pointer went down or up this frame
    bool _pointerMovedThisFrame = false;
    Vec2 _pointerPosition{0};
    bool _pointerPresent = false;
    bool _pressConsumed = false;
    bool _bindingsLoaded = false;
    InputBindings _bindings;
    std::set<std::string, std::less<>> _reportedUnknown;
};

} // namespace engine
