/*
 * Registers the event assets, so that content can author their values and call Invoke by name.
 */
#include "game/events/game_event.h"

namespace game {

MA_REGISTER(BoolEvent, engine::Asset)
MA_REGISTER(IntEvent, engine::Asset)
MA_REGISTER(VoidEvent, engine::Asset)

void BoolEvent::Reflect(engine::reflect::TypeBuilder<BoolEvent>& t) {
    void (BoolEvent::*invokeValue)() = &BoolEvent::Invoke;
    // The overload taking an item comes from the base through a using-declaration, so its member
    // pointer has the base class's type.
    void (GameEventBase<bool>::*invokeItem)(const bool&) = &GameEventBase<bool>::Invoke;
    t.Field("_value", &BoolEvent::_value)
        .Method("Invoke", invokeValue)
        .Method("Invoke", invokeItem);
}

void IntEvent::Reflect(engine::reflect::TypeBuilder<IntEvent>& t) {
    // Without an argument the authored _value is raised: an asset with _value 3 sends 3, whereas
    // the other overload sends the caller's item.
    void (IntEvent::*invokeValue)() = &IntEvent::Invoke;
    void (GameEventBase<int32_t>::*invokeItem)(const int32_t&) = &GameEventBase<int32_t>::Invoke;
    t.Field("_value", &IntEvent::_value).Method("Invoke", invokeValue).Method("Invoke", invokeItem);
}

void VoidEvent::Reflect(engine::reflect::TypeBuilder<VoidEvent>& t) {
    void (VoidEvent::*invoke)() = &VoidEvent::Invoke;
    t.Method("Invoke", invoke);
}

} // namespace game
