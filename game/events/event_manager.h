// The process-wide event bus: subscribe a callback under a key, raise the key, in one of five
// channels (plain, typed payload, object array, untyped value, untyped array). The same key in
// two channels names two unrelated events. Tables are static and live for the whole run.
#pragma once
#include "game/events/dispose_container.h"
#include "game/events/event_channels.h"
#include "game/events/event_key.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace game {

namespace detail {
using TypedEvents = std::unordered_map<std::type_index, std::unique_ptr<EventBase>>;
TypedEvents& GenericEvents();
SingleEvent& SingleEvents();
ObjectArgsEvent& ObjectArgsEvents();
DynamicArgEvent& DynamicArgEvents();
DynamicArgsEvent& DynamicArgsEvents();

// The payload type's event, or null when nobody ever subscribed with exactly that type.
template <class T>
GenericEvent<T>* FindGenericEvent() {
    auto it = GenericEvents().find(typeid(T));
    return it == GenericEvents().end() ? nullptr : static_cast<GenericEvent<T>*>(it->second.get());
}
template <class T>
GenericEvent<T>& GetGenericEvent() {
    auto& slot = GenericEvents()[typeid(T)];
    if (!slot) slot = std::make_unique<GenericEvent<T>>();
    return static_cast<GenericEvent<T>&>(*slot);
}
} // namespace detail

class EventManager {
public:
    using Callback = engine::Delegate<void()>;
    template <class T>
    using TypedCallback = engine::Delegate<void(const T&)>;
    using ArgsCallback = engine::Delegate<void(const ObjectArgs&)>;

    // ---- plain channel
    static DisposeContainer Add(const EventKey& key, Callback callback);
    static void Remove(const EventKey& key, const Callback& callback);
    static void Invoke(const EventKey& key);

    // ---- typed channel: a subscription with T hears only raises made with exactly T
    template <class T>
    static DisposeContainer Add(const EventKey& key, TypedCallback<T> callback) {
        detail::GetGenericEvent<T>().Add(key.Name(), callback);
        return DisposeContainer([name = key.Name(), callback] { Remove<T>(name, callback); });
    }
    template <class T>
    static void Remove(const EventKey& key, const TypedCallback<T>& callback) {
        if (auto* event = detail::FindGenericEvent<T>()) event->Remove(key.Name(), callback);
    }
    // T is given at the call, never deduced, so the payload type is always the intended one.
    template <class T>
    static void Invoke(const EventKey& key, const std::type_identity_t<T>& value) {
        if (auto* event = detail::FindGenericEvent<T>()) event->Invoke(key.Name(), value);
    }

    // ---- object-array channel
    static DisposeContainer Add(const EventKey& key, ArgsCallback callback);
    static void Remove(const EventKey& key, const ArgsCallback& callback);
    static void Invoke(const EventKey& key, const ObjectArgs& args);

    // Empties every channel (tests only).
    static void ResetForTests();
};

// The two untyped channels. Pass the callbacks as ValueCallback or ArgsCallback: a lambda
// taking std::any would also accept an array.
class DynamicEventManager {
public:
    using ValueCallback = engine::Delegate<void(const std::any&)>;
    using ArgsCallback = engine::Delegate<void(const ObjectArgs&)>;

    static DisposeContainer Add(const EventKey& key, ValueCallback callback);
    static void Remove(const EventKey& key, const ValueCallback& callback);
    static void Invoke(const EventKey& key, const std::any& value);

    static DisposeContainer Add(const EventKey& key, ArgsCallback callback);
    static void Remove(const EventKey& key, const ArgsCallback& callback);
    static void Invoke(const EventKey& key, const ObjectArgs& args);
};

} // namespace game
