// Content's way into the level loop: MainEventSender raises a MainEnumEvent (a win popup's
// "next level" button), MainEventListener fires its authored list on one while it is enabled.
#pragma once
#include "game/base/level_loop_events.h"
#include "game/events/dispose_container.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

class MainEventSender : public engine::Behaviour {
    MA_TYPE(MainEventSender)
    void Send();

    MainEnumEvent _event = MainEnumEvent::NextLevel;
};

class MainEventListener : public engine::Behaviour {
    MA_TYPE(MainEventListener)

    MainEnumEvent _event = MainEnumEvent::NextLevel;
    engine::EventList _callback;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEventRaised() { _callback.Invoke(); }

    EventDisposal _disposal;
};

} // namespace game
