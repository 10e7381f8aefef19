// Components that hear an event of the event manager by name while they are enabled and then
// fire their authored event list. Disabling unsubscribes; enabling again subscribes again.
#pragma once
#include "game/events/authored_event.h"
#include "game/events/dispose_container.h"
#include "game/events/event_manager.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string>
#include <vector>

namespace game {

// Hears `_eventName` in the typed channel with payload T and hands the value to `_callback`.
template <class T, class UE>
class CustomEventListener : public engine::Behaviour {
public:
    std::string _eventName;
    UE _callback;

protected:
    void OnEnable() override {
        EventManager::Add<T>(_eventName, EventManager::TypedCallback<T>::Bind(
                                             this, &CustomEventListener::OnEventRaised))
            .AddTo(_dispose);
    }
    void OnDisable() override { _dispose.Dispose(); }

    // The fields every concrete listener authors.
    template <class L>
    static void ReflectFields(engine::reflect::TypeBuilder<L>& t) {
        t.Field("_eventName", &L::_eventName).Field("_callback", &L::_callback);
    }

private:
    void OnEventRaised(const T& value) { _callback.Invoke(value); }

    EventDisposal _dispose;
};

class CustomBoolListener final : public CustomEventListener<bool, AuthoredEvent<bool>> {
    MA_TYPE(CustomBoolListener)
};

class CustomIntListener final : public CustomEventListener<int32_t, AuthoredEvent<int32_t>> {
    MA_TYPE(CustomIntListener)
};

// Hears the Void events of its name, which CustomVoidSender raises.
class CustomVoidListener final : public CustomEventListener<Void, AuthoredVoidEvent> {
    MA_TYPE(CustomVoidListener)
};

// Several plain-channel events, each with its own response; records of one name all fire, in
// record order.
class CompositeCustomVoidListener final : public engine::Behaviour {
    MA_TYPE(CompositeCustomVoidListener)
    struct EventRecord {
        MA_TYPE(EventRecord)
        std::string eventName;
        engine::EventList callback;
    };

    std::vector<EventRecord> _events;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EventDisposal _dispose;
};

} // namespace game
