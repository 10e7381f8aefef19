// Authored event lists that carry one value: the calls of a typed listener's response. A call
// that leaves out "arg" on a method taking the value's kind receives the raised value; a call
// with a constant, or to a parameterless method, runs as in a plain list.
//   "_callback": [{"target": {"ref": "Door"}, "component": "SetActiveAction", "method": "Fire"},
//                 {"target": {"ref": "Lamp"}, "method": "SetActive"}]   <- gets the bool
#pragma once
#include "engine/reflect/event_list.h"

#include <cstdint>
#include <type_traits>

namespace game {

// The payload of events that carry no data, where the typed machinery still needs a type.
struct Void {
    bool operator==(const Void&) const = default;
};

template <class T>
class AuthoredEvent {
public:
    void Invoke(const T& value) const { _calls.Invoke(ToArg(value)); }
    engine::EventList& Calls() { return _calls; }
    const engine::EventList& Calls() const { return _calls; }

    static constexpr engine::reflect::ArgKind ValueKind() {
        if constexpr (std::is_same_v<T, bool>)
            return engine::reflect::ArgKind::Bool;
        else if constexpr (std::is_same_v<T, int32_t>)
            return engine::reflect::ArgKind::Int;
        else if constexpr (std::is_same_v<T, float>)
            return engine::reflect::ArgKind::Float;
        else {
            static_assert(std::is_same_v<T, Void>, "an authored event carries bool, int, float "
                                                   "or nothing");
            return engine::reflect::ArgKind::None;
        }
    }

private:
    static engine::reflect::Arg ToArg(const T& value) {
        if constexpr (std::is_same_v<T, Void>)
            return {};
        else
            return engine::reflect::Arg(value);
    }

    engine::EventList _calls{ValueKind()};
};

// Entries take one Void, which is to say nothing.
using AuthoredVoidEvent = AuthoredEvent<Void>;

} // namespace game

namespace engine::reflect {
template <class T>
struct Codec<game::AuthoredEvent<T>> {
    static bool Read(const Json& j, game::AuthoredEvent<T>& v, ReadContext& ctx) {
        return Codec<EventList>::Read(j, v.Calls(), ctx);
    }
    static void Write(const game::AuthoredEvent<T>& v, OrderedJson& out) {
        Codec<EventList>::Write(v.Calls(), out);
    }
    static void Copy(const game::AuthoredEvent<T>& src, game::AuthoredEvent<T>& dst,
                     const CloneMap& map) {
        Codec<EventList>::Copy(src.Calls(), dst.Calls(), map);
    }
};
} // namespace engine::reflect
