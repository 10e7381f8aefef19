/*
 * Both senders hand their authored name to EventManager as the key, and their Reflect functions
 * register the name and Send for authored content.
 */
#include "game/events/custom_event_senders.h"

#include "game/events/authored_event.h"
#include "game/events/event_manager.h"

namespace game {

MA_REGISTER(CustomVoidSender, engine::Behaviour)
MA_REGISTER(CustomBoolSender, engine::Behaviour)

void CustomVoidSender::Reflect(engine::reflect::TypeBuilder<CustomVoidSender>& t) {
    t.Field("_eventName", &CustomVoidSender::_eventName).Method("Send", &CustomVoidSender::Send);
}

void CustomBoolSender::Reflect(engine::reflect::TypeBuilder<CustomBoolSender>& t) {
    // Send is overloaded, so typed member pointers choose the overload; both register as "Send",
    // the one without an argument sending DefaultFlag.
    void (CustomBoolSender::*sendDefault)() = &CustomBoolSender::Send;
    void (CustomBoolSender::*sendFlag)(bool) = &CustomBoolSender::Send;
    t.Field("_eventName", &CustomBoolSender::_eventName)
        .Method("Send", sendDefault)
        .Method("Send", sendFlag);
}

void CustomVoidSender::Send() {
    EventManager::Invoke(_eventName);
    // The channels keep separate tables, so each needs its own raise; plain subscribers are called
    // before typed ones.
    EventManager::Invoke<Void>(_eventName, Void{});
}

void CustomBoolSender::Send(bool flag) { EventManager::Invoke<bool>(_eventName, flag); }

} // namespace game
