/*
 * Registers the listener and sender components with their authored fields; the listeners share
 * ReflectFields, instantiated for each concrete class.
 */
#include "game/events/game_event_listener.h"

namespace game {

MA_REGISTER(BoolListener, engine::Behaviour)
MA_REGISTER(IntListener, engine::Behaviour)
MA_REGISTER(VoidListener, engine::Behaviour)
MA_REGISTER(VoidSender, engine::Behaviour)

void BoolListener::Reflect(engine::reflect::TypeBuilder<BoolListener>& t) { ReflectFields(t); }
void IntListener::Reflect(engine::reflect::TypeBuilder<IntListener>& t) { ReflectFields(t); }
void VoidListener::Reflect(engine::reflect::TypeBuilder<VoidListener>& t) { ReflectFields(t); }

void VoidSender::Reflect(engine::reflect::TypeBuilder<VoidSender>& t) {
    // Send also has an inherited overload taking a Void item, so the pointer's type selects the
    // one without an argument.
    void (VoidSender::*send)() = &VoidSender::Send;
    t.Field("_event", &VoidSender::_event).Method("Send", send);
}

} // namespace game
