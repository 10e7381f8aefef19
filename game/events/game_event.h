// Event assets: an event that is a data asset of its own (content/Resources/Events/*.json,
// {"$type": "VoidEvent"}). Listeners register with the asset directly and raising the asset
// calls them; the event manager is not involved. Assets live for the whole run.
#pragma once
#include "game/events/authored_event.h"

#include "engine/assets/asset.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {

template <class T>
class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventInvoked(const T& item) = 0;
};

template <class T>
class GameEventBase : public engine::Asset {
public:
    // Adding a listener that is already there changes nothing.
    void RegisterListener(IGameEventListener<T>* listener) {
        if (!listener || Contains(listener)) return;
        Entry entry{listener, {}};
        if (auto* object = dynamic_cast<engine::Object*>(listener))
            entry.life = object->LifeToken();
        _listeners.push_back(std::move(entry));
    }
    void UnregisterListener(IGameEventListener<T>* listener) {
        for (Entry& entry : _listeners)
            if (entry.listener == listener) entry.listener = nullptr;
        if (_invoking == 0) Compact();
    }

    // Goes over the listeners as they were when the call began: one registered meanwhile waits
    // for the next raise, one unregistered meanwhile is not called any more. Order: registration.
    void Invoke(const T& item) {
        ++_invoking;
        size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = _listeners[i];
            if (!entry.listener || (entry.life.has_value() && entry.life->expired())) continue;
            entry.listener->OnEventInvoked(item);
        }
        if (--_invoking == 0) Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const Entry& entry : _listeners) n += entry.listener != nullptr;
        return n;
    }

private:
    struct Entry {
        IGameEventListener<T>* listener;
        // Set when the listener is an engine object: a destroyed one is skipped, never called.
        std::optional<std::weak_ptr<void>> life;
    };
    bool Contains(const IGameEventListener<T>* listener) const {
        for (const Entry& entry : _listeners)
            if (entry.listener == listener) return true;
        return false;
    }
    void Compact() {
        std::erase_if(_listeners, [](const Entry& entry) { return !entry.listener; });
    }

    std::vector<Entry> _listeners;
    int _invoking = 0;
};

class BoolEvent final : public GameEventBase<bool> {
    MA_TYPE(BoolEvent)
    using GameEventBase<bool>::Invoke;
    void Invoke() { Invoke(_value); }

private:
    bool _value = false;
};

class IntEvent final : public GameEventBase<int32_t> {
    MA_TYPE(IntEvent)
    using GameEventBase<int32_t>::Invoke;
    void Invoke() { Invoke(_value); }
    int32_t Value() const { return _value; }

private:
    int32_t _value = 0;
};

class VoidEvent final : public GameEventBase<Void> {
    MA_TYPE(VoidEvent)
    using GameEventBase<Void>::Invoke;
    void Invoke() { Invoke(Void{}); }
};

} // namespace game
