// EventList: an authored list of calls (target object or component, method name, optional
// constant argument) invoked through the reflected method tables, plus listeners added at run
// time. Buttons' clicks, animation events and authored events of the game are these.
//
// Content: [{"target": {"ref": "Path"}, "component": "TypeName", "method": "Name", "arg": 1}]
// "component" is left out to call a method of the object itself (e.g. "SetActive"); a target
// {"asset": "path"} calls a method of an asset. A method name with overloads (one per argument
// kind) picks the one that fits "arg".
//
// A list made with a value kind (EventList(ArgKind::Bool) ...) passes the value given to
// Invoke(value) to every call that leaves out "arg" on a method taking that kind.
#pragma once
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/reflect/codec.h"

#include <vector>

namespace engine {

class EventList {
public:
    struct Call {
        Ref<Object> target;
        const reflect::TypeInfo* type = nullptr;     // the type the method is called on
        const reflect::MethodInfo* method = nullptr; // a method of `type` (or its bases)
        reflect::Arg arg;                            // the constant; objects in objectArg
        Ref<Object> objectArg;
        bool takesValue = false; // gets the value passed to Invoke instead of a constant
    };

    EventList() = default;
    explicit EventList(reflect::ArgKind valueKind) : _valueKind(valueKind) {}
    reflect::ArgKind ValueKind() const { return _valueKind; }

    // Authored calls in order, then the run-time listeners in subscription order. Calls whose
    // target is gone are skipped.
    void Invoke() const { Invoke(reflect::Arg{}); }
    void Invoke(const reflect::Arg& value) const;

    void AddListener(Delegate<void()> listener) { _listeners.Subscribe(std::move(listener)); }
    void RemoveListener(const Delegate<void()>& listener) { _listeners.Unsubscribe(listener); }
    void RemoveAllListeners() { _listeners.Clear(); }
    size_t ListenerCount() const { return _listeners.Count(); }

    const std::vector<Call>& Calls() const { return _calls; }
    Call& CallAt(size_t index) { return _calls.at(index); }
    void AddCall(Call call) { _calls.push_back(std::move(call)); }
    // A call of `method` on `target` (through its registered type); false if it has none.
    bool AddCall(Object& target, std::string_view method, reflect::Arg arg = {});
    void ClearCalls() { _calls.clear(); }

private:
    std::vector<Call> _calls;
    mutable Signal<> _listeners;
    reflect::ArgKind _valueKind = reflect::ArgKind::None;
};

namespace reflect {
bool ReadEventList(const Json& j, EventList& list, ReadContext& ctx);
void WriteEventList(const EventList& list, OrderedJson& out);

// Run-time listeners belong to whoever added them: a copy takes only the authored calls.
template <>
struct Codec<EventList> {
    static bool Read(const Json& j, EventList& v, ReadContext& ctx) {
        return ReadEventList(j, v, ctx);
    }
    static void Write(const EventList& v, OrderedJson& out) { WriteEventList(v, out); }
    static void Copy(const EventList& src, EventList& dst, const CloneMap& map) {
        dst.ClearCalls();
        for (EventList::Call call : src.Calls()) {
            call.target = Ref<Object>(map.Map(call.target.Get()));
            call.objectArg = Ref<Object>(map.Map(call.objectArg.Get()));
            dst.AddCall(std::move(call));
        }
    }
};
} // namespace reflect

} // namespace engine
