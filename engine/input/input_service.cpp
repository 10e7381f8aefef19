#include "engine/input/input_service.h"

#include "engine/core/log.h"
#include "engine/input/sdl_input.h"

namespace engine {

InputService::InputService(World& world) : _world(world) {
    _hooks.push_back(world.AddHook(
        Phase::Input, [this] { ApplyEvents(); }, APPLY_ORDER));
    _hooks.push_back(world.AddHook(
        Phase::Pointer, [this] { PressColliderUnderPointer(); }, WORLD_POINTER_ORDER));
    _sdl = std::make_unique<SdlInputSource>(*this);
}

InputService::~InputService() {
    for (World::HookId id : _hooks) _world.RemoveHook(id);
}

// ---------------------------------------------------------------- feeding

void InputService::QueuePointerDown(Vec2 screen, bool touch) {
    _queue.push_back(Event{EventType::PointerDown, screen, KeyCode::Mouse0, true, touch});
}

void InputService::QueuePointerMove(Vec2 screen) {
    _queue.push_back(Event{EventType::PointerMove, screen});
}

void InputService::QueuePointerUp(Vec2 screen, bool touch) {
    _queue.push_back(Event{EventType::PointerUp, screen, KeyCode::Mouse0, false, touch});
}

void InputService::QueuePointerLeave() { _queue.push_back(Event{EventType::PointerLeave}); }

void InputService::QueueKey(KeyCode key, bool down) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    _queue.push_back(Event{EventType::Key, Vec2(0), key, down});
}

void InputService::QueueReleaseAll() { _queue.push_back(Event{EventType::ReleaseAll}); }

// ---------------------------------------------------------------- applying

void InputService::ApplyEvents() {
    for (ButtonState& k : _keys) k.down = k.up = false;
    _pressConsumed = false;
    // Events queued while applying (none today) wait for the next frame.
    std::vector<Event> events;
    events.swap(_queue);
    for (const Event& e : events) Apply(e);
}

void InputService::Apply(const Event& e) {
    switch (e.type) {
    case EventType::PointerDown:
        _pointerPosition = e.position;
        _pointerPresent = true;
        SetKey(KeyCode::Mouse0, true);
        break;
    case EventType::PointerMove:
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
    ButtonState& k = _keys[static_cast<size_t>(key)];
    if (k.held == down) return; // key repeat, or a release of something never pressed
    k.held = down;
    (down ? k.down : k.up) = true;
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
