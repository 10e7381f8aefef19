// Components on the event-asset side: a listener registers with its event asset while it is
// enabled and answers each raise with its authored response; a sender raises its asset.
#pragma once
#include "game/events/authored_event.h"
#include "game/events/game_event.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

template <class T, class E, class UER>
class GameEventListenerBase : public engine::Behaviour, public IGameEventListener<T> {
public:
    void OnEventInvoked(const T& item) override { _authoredEventResponse.Invoke(item); }

    engine::Ref<E> _gameEvent;
    UER _authoredEventResponse;

protected:
    // Without an event asset there is nothing to register with.
    void OnEnable() override {
        if (E* event = _gameEvent.Get()) event->RegisterListener(this);
    }
    void OnDisable() override {
        if (E* event = _gameEvent.Get()) event->UnregisterListener(this);
    }

    template <class L>
    static void ReflectFields(engine::reflect::TypeBuilder<L>& t) {
        t.Field("_gameEvent", &L::_gameEvent)
            .Field("_authoredEventResponse", &L::_authoredEventResponse);
    }
};

class BoolListener final : public GameEventListenerBase<bool, BoolEvent, AuthoredEvent<bool>> {
    MA_TYPE(BoolListener)
};

class IntListener final : public GameEventListenerBase<int32_t, IntEvent, AuthoredEvent<int32_t>> {
    MA_TYPE(IntListener)
};

class VoidListener final : public GameEventListenerBase<Void, VoidEvent, AuthoredVoidEvent> {
    MA_TYPE(VoidListener)
};

template <class T>
class IGameEventSender {
public:
    virtual ~IGameEventSender() = default;
    virtual void Send(const T& item) = 0;
};

template <class T, class TE>
class GameEventSender : public engine::Behaviour, public IGameEventSender<T> {
public:
    void Send(const T& item) override {
        if (TE* event = _event.Get()) event->Invoke(item);
    }

    engine::Ref<TE> _event;
};

// Raises its VoidEvent; "Send" takes no argument in content.
class VoidSender final : public GameEventSender<Void, VoidEvent> {
    MA_TYPE(VoidSender)
    using GameEventSender::Send;
    void Send() { Send(Void{}); }
};

} // namespace game
