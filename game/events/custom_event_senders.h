// Components that raise an event of the event manager by name when an authored event list (a
// button's click, an animation event) calls their Send.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string>

namespace game {

// Raises `_eventName` in the plain channel, and then in the typed channel with the Void marker,
// so that a CustomVoidListener of the same name hears it as well as the plain subscribers
// (CompositeCustomVoidListener, code): a designer who wires a void sender and a void listener of
// one name expects them to meet.
class CustomVoidSender : public engine::Behaviour {
    MA_TYPE(CustomVoidSender)
    void Send();

    std::string _eventName;
};

// Raises `_eventName` in the typed channel with a bool.
class CustomBoolSender : public engine::Behaviour {
    MA_TYPE(CustomBoolSender)
    static constexpr bool DefaultFlag = true;

    void Send(bool flag);
    void Send() { Send(DefaultFlag); }

    std::string _eventName;
};

} // namespace game
