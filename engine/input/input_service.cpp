#include "engine/input/input_service.h"

#include "engine/core/hook_order.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"

namespace engine {

InputService::InputService(World& world) : _world(world) {
    _hooks.push_back(world.AddHook(
        Phase::Input, [this] { ApplyEvents(); }, hook_order::INPUT_APPLY));
    _hooks.push_back(world.AddHook(
        Phase::Pointer, [this] { PressColliderUnderPointer(); }, hook_order::WORLD_POINTER));
    _sdl = std::make_unique<SdlInputSource>(*this);
}

InputService::~InputService() {
    for (World::HookId id : _hooks) _world.RemoveHook(id);
}

// ---------------------------------------------------------------- feeding

void InputService::Queue(const Event& e) {
    if (!_onlyInjected) _queue.push_back(e);
}

void InputService::QueuePointerDown(Vec2 screen, bool touch) {
    Queue(Event{EventType::PointerDown, screen, KeyCode::Mouse0, true, touch});
}

void InputService::QueuePointerMove(Vec2 screen) { Queue(Event{EventType::PointerMove, screen}); }

void InputService::QueuePointerUp(Vec2 screen, bool touch) {
    Queue(Event{EventType::PointerUp, screen, KeyCode::Mouse0, false, touch});
}

void InputService::QueuePointerLeave() { Queue(Event{EventType::PointerLeave}); }

void InputService::QueueKey(KeyCode key, bool down) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    Queue(Event{EventType::Key, Vec2(0), key, down});
}

void InputService::QueueReleaseAll() { Queue(Event{EventType::ReleaseAll}); }

// ---------------------------------------------------------------- applying

// A key changes at most once a frame: an event that would change a key again (a press and its
// release in one slow frame) waits, with every event after it, for the next frame. So each
// press and each release is seen in a frame of its own, in the order they happened. The pointer
// also stays where it went down or up for the rest of that frame, so what reads the press or
// the release finds the position it happened at; and a release waits for the frame after the
// pointer moved, so a quick drag is seen arriving before it is seen letting go.
void InputService::ApplyEvents() {
    for (ButtonState& k : _keys) k.down = k.up = false;
    _changedThisFrame.fill(false);
    _pointerChangedThisFrame = false;
    _pointerMovedThisFrame = false;
    _pressConsumed = false;
    // Events queued while applying (none today) wait for the next frame.
    _applying.swap(_queue);
    if (_tap)
        for (size_t i = _carried; i < _applying.size(); ++i) _tap(_applying[i]);
    size_t applied = 0;
    while (applied < _applying.size() && !MustWait(_applying[applied])) Apply(_applying[applied++]);
    _queue.insert(_queue.begin(), _applying.begin() + std::ptrdiff_t(applied), _applying.end());
    _carried = _applying.size() - applied;
    _applying.clear();
}

bool InputService::MustWait(const Event& e) const {
    if (_pointerChangedThisFrame && e.type != EventType::Key && e.type != EventType::ReleaseAll)
        return true;
    if (e.type == EventType::PointerUp && _pointerMovedThisFrame) return true;
    auto again = [this](KeyCode key, bool down) {
        auto i = static_cast<size_t>(key);
        return _changedThisFrame[i] && _keys[i].held != down;
    };
    switch (e.type) {
    case EventType::PointerDown:
    case EventType::PointerUp:
    case EventType::Key: return again(e.key, e.down);
    case EventType::ReleaseAll:
        for (int i = 0; i < KEY_CODE_COUNT; ++i)
            if (again(static_cast<KeyCode>(i), false)) return true;
        return false;
    case EventType::PointerMove:
    case EventType::PointerLeave: return false;
    }
    return false;
}

void InputService::Apply(const Event& e) {
    switch (e.type) {
    case EventType::PointerDown:
        _pointerPosition = e.position;
        _pointerPresent = true;
        SetKey(KeyCode::Mouse0, true);
        break;
    case EventType::PointerMove:
        _pointerMovedThisFrame |= e.position != _pointerPosition;
        _pointerPosition = e.position;
        _pointerPresent = true;
        break;
    case EventType::PointerUp:
        _pointerPosition = e.position;
        SetKey(KeyCode::Mouse0, false);
        if (e.touch) _pointerPresent = false;
        break;
    case EventType::PointerLeave: _pointerPresent = false; break;
    case EventType::Key: SetKey(e.key, e.down); break;
    case EventType::ReleaseAll:
        for (int i = 0; i < KEY_CODE_COUNT; ++i) SetKey(static_cast<KeyCode>(i), false);
        break;
    }
}

void InputService::SetKey(KeyCode key, bool down) {
    auto i = static_cast<size_t>(key);
    ButtonState& k = _keys[i];
    if (k.held == down) return; // key repeat, or a release of something never pressed
    k.held = down;
    (down ? k.down : k.up) = true;
    _changedThisFrame[i] = true;
    if (key == KeyCode::Mouse0) _pointerChangedThisFrame = true;
}

// ---------------------------------------------------------------- reading

ButtonState InputService::Key(KeyCode key) const {
    auto index = static_cast<size_t>(key);
    return index < _keys.size() ? _keys[index] : ButtonState{};
}

ButtonState InputService::Button(std::string_view name) {
    const InputBindings::Button* button = Bindings().Find(name);
    if (!button) {
        if (_reportedUnknown.insert(std::string(name)).second)
            Log::Error("input button \"{}\" is not defined in input.json", name);
        return {};
    }
    // The button goes down when its first key does and up when its last key does.
    ButtonState out;
    bool anyDown = false, anyUp = false, heldBefore = false;
    for (KeyCode key : button->keys) {
        ButtonState k = Key(key);
        out.held |= k.held;
        anyDown |= k.down;
        anyUp |= k.up;
        heldBefore |= k.held ? (!k.down || k.up) : (k.up && !k.down);
    }
    out.down = anyDown && !heldBefore;
    out.up = anyUp && !out.held;
    return out;
}

const InputBindings& InputService::Bindings() {
    if (!_bindingsLoaded) {
        _bindings = InputBindings::Load("input.json");
        _bindingsLoaded = true;
    }
    return _bindings;
}

void InputService::SetBindings(InputBindings bindings) {
    _bindings = std::move(bindings);
    _bindingsLoaded = true;
    _reportedUnknown.clear();
}

} // namespace engine
