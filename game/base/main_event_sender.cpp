/*
 * Joins authored components to EventManager: one raises its chosen event when Send is called, the
 * other subscribes while enabled and passes the event on to its authored callback list.
 */
#include "game/base/main_event_sender.h"

#include "game/events/event_manager.h"

namespace game {

MA_REGISTER(MainEventSender, engine::Behaviour)
MA_REGISTER(MainEventListener, engine::Behaviour)

void MainEventSender::Reflect(engine::reflect::TypeBuilder<MainEventSender>& t) {
    t.Field("_event", &MainEventSender::_event).Method("Send", &MainEventSender::Send);
}

void MainEventListener::Reflect(engine::reflect::TypeBuilder<MainEventListener>& t) {
    t.Field("_event", &MainEventListener::_event).Field("_callback", &MainEventListener::_callback);
}

void MainEventSender::Send() { EventManager::Invoke(_event); }

void MainEventListener::OnEnable() {
    // The callback is bound to this object, so the subscription is handed to _disposal for
    // OnDisable to end.
    EventManager::Add(_event, EventManager::Callback::Bind(this, &MainEventListener::OnEventRaised))
        .AddTo(_disposal);
}

void MainEventListener::OnDisable() { _disposal.Dispose(); }

} // namespace game
