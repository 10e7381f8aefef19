/*
 * Holds the tables behind the event channels and routes each non-template call to its own. Add
 * stores a callback under the key's name and returns a handle that removes it again, while Remove
 * and Invoke go straight to the same table. The typed channel's table maps a payload type to an
 * event object and is filled by the header's templates.
 */
#include "game/events/event_manager.h"

#include "engine/core/static_reset.h"

namespace game {

namespace detail {
TypedEvents& GenericEvents() {
    // Built on first use, so a static initialiser elsewhere can subscribe regardless of
    // initialisation order.
    static TypedEvents events;
    return events;
}
SingleEvent& SingleEvents() {
    static SingleEvent events;
    return events;
}
ObjectArgsEvent& ObjectArgsEvents() {
    static ObjectArgsEvent events;
    return events;
}
DynamicArgEvent& DynamicArgEvents() {
    static DynamicArgEvent events;
    return events;
}
DynamicArgsEvent& DynamicArgsEvents() {
    static DynamicArgsEvent events;
    return events;
}

// Subscribes and returns the handle whose disposal removes exactly that (key, callback) pair.
template <class Event>
DisposeContainer Subscribe(Event& event, const EventKey& key, typename Event::Callback callback) {
    // The callback is copied here, not moved, because the handle below needs its own copy to
    // compare against in Remove.
    event.Add(key.Name(), callback);
    // The table is captured by reference, which holds because callers pass function-local statics;
    // the name is captured by value, since the key is often a temporary. Remove takes the first
    // equal callback, so if one is added twice under "Win", disposing the second handle removes
    // the earlier entry and leaves one.
    return DisposeContainer(
        [&event, name = key.Name(), callback] { event.Remove(name, callback); });
}
} // namespace detail

DisposeContainer EventManager::Add(const EventKey& key, Callback callback) {
    return detail::Subscribe(detail::SingleEvents(), key, std::move(callback));
}
void EventManager::Remove(const EventKey& key, const Callback& callback) {
    detail::SingleEvents().Remove(key.Name(), callback);
}
void EventManager::Invoke(const EventKey& key) { detail::SingleEvents().Invoke(key.Name()); }

DisposeContainer EventManager::Add(const EventKey& key, ArgsCallback callback) {
    return detail::Subscribe(detail::ObjectArgsEvents(), key, std::move(callback));
}
void EventManager::Remove(const EventKey& key, const ArgsCallback& callback) {
    detail::ObjectArgsEvents().Remove(key.Name(), callback);
}
void EventManager::Invoke(const EventKey& key, const ObjectArgs& args) {
    detail::ObjectArgsEvents().Invoke(key.Name(), args);
}

void EventManager::ResetForTests() {
    // Typed events are destroyed here, while the other tables only empty their lists. A typed
    // handle disposed later looks its event up again and does nothing when there is none.
    detail::GenericEvents().clear();
    detail::SingleEvents().Clear();
    detail::ObjectArgsEvents().Clear();
    detail::DynamicArgEvents().Clear();
    detail::DynamicArgsEvents().Clear();
}
MA_STATIC_RESET(EventManager::ResetForTests)

DisposeContainer DynamicEventManager::Add(const EventKey& key, ValueCallback callback) {
    return detail::Subscribe(detail::DynamicArgEvents(), key, std::move(callback));
}
void DynamicEventManager::Remove(const EventKey& key, const ValueCallback& callback) {
    detail::DynamicArgEvents().Remove(key.Name(), callback);
}
void DynamicEventManager::Invoke(const EventKey& key, const std::any& value) {
    detail::DynamicArgEvents().Invoke(key.Name(), value);
}

DisposeContainer DynamicEventManager::Add(const EventKey& key, ArgsCallback callback) {
    return detail::Subscribe(detail::DynamicArgsEvents(), key, std::move(callback));
}
void DynamicEventManager::Remove(const EventKey& key, const ArgsCallback& callback) {
    detail::DynamicArgsEvents().Remove(key.Name(), callback);
}
// The payload type matches EventManager's array channel but the table differs, so "Win" raised
// here does not reach subscribers there.
void DynamicEventManager::Invoke(const EventKey& key, const ObjectArgs& args) {
    detail::DynamicArgsEvents().Invoke(key.Name(), args);
}

} // namespace game
