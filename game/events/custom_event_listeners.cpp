/*
 * Describes the listeners' authored fields and subscribes the composite one, which turns each of
 * its records into a separate subscription. The typed listeners subscribe in their base template
 * instead. Both kinds keep their subscriptions in a _dispose container that lives from OnEnable to
 * OnDisable.
 */
#include "game/events/custom_event_listeners.h"

namespace game {

MA_REGISTER(CustomBoolListener, engine::Behaviour)
MA_REGISTER(CustomIntListener, engine::Behaviour)
MA_REGISTER(CustomVoidListener, engine::Behaviour)
MA_REGISTER(CompositeCustomVoidListener, engine::Behaviour)
MA_REGISTER(CompositeCustomVoidListener::EventRecord, engine::reflect::NoBase)

void CustomBoolListener::Reflect(engine::reflect::TypeBuilder<CustomBoolListener>& t) {
    // The base template names the keys once; each listener only passes in its own builder.
    ReflectFields(t);
}
void CustomIntListener::Reflect(engine::reflect::TypeBuilder<CustomIntListener>& t) {
    ReflectFields(t);
}
void CustomVoidListener::Reflect(engine::reflect::TypeBuilder<CustomVoidListener>& t) {
    ReflectFields(t);
}

void CompositeCustomVoidListener::Reflect(
    engine::reflect::TypeBuilder<CompositeCustomVoidListener>& t) {
    t.Field("_events", &CompositeCustomVoidListener::_events);
}

void CompositeCustomVoidListener::EventRecord::Reflect(
    engine::reflect::TypeBuilder<CompositeCustomVoidListener::EventRecord>& t) {
    t.Field("eventName", &EventRecord::eventName).Field("callback", &EventRecord::callback);
}

void CompositeCustomVoidListener::OnEnable() {
    for (const EventRecord& record : _events) {
        // The list is held by address: records are fixed once the component is loaded.
        const engine::EventList* callback = &record.callback;
        // Two records of one name make two subscriptions, so both lists fire.
        EventManager::Add(record.eventName,
                          EventManager::Callback([callback] { callback->Invoke(); }))
            .AddTo(_dispose);
    }
}

// Without this, disabling and enabling again would leave two subscriptions per record, and each
// event would fire its list twice.
void CompositeCustomVoidListener::OnDisable() { _dispose.Dispose(); }

} // namespace game
