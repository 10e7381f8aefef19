/*
 * Runs a stored list of method calls on objects and converts that list to and from JSON. Reading
 * an entry settles the target and type first, then the overload that fits the authored argument,
 * then the constant. The method lookup is done when a call is added or read, so Invoke just
 * follows the stored type and method pointers. Callbacks for references find their call by its
 * index in the list, so until in-file references are resolved the list must stay at its address
 * and keep its order.
 */
#include "engine/reflect/event_list.h"

#include "engine/core/game_object.h"

#include <nlohmann/json.hpp>

namespace engine {

void EventList::Invoke(const reflect::Arg& value) const {
    // By index: a call may change the list.
    for (size_t i = 0; i < _calls.size(); ++i) {
        const Call& call = _calls[i];
        Object* target = call.target.Get();
        if (!target || !call.type || !call.method) continue;
        // The invoker casts its void pointer straight to the registered type, so it needs the
        // address FromObject gives; the Object pointer can differ under multiple inheritance.
        void* self = call.type->FromObject(target);
        if (!self) continue;
        // The result of invoke is dropped, so a value that does not convert means the method is
        // not run. In a Float list, Invoke() without a value hands over an empty Arg and a float
        // method waiting for the value does nothing, while an int32_t would be converted.
        if (call.takesValue)
            call.method->invoke(self, value);
        else if (call.method->arg == reflect::ArgKind::Object)
            call.method->invoke(self, reflect::Arg(call.objectArg.Get()));
        else
            call.method->invoke(self, call.arg);
    }
    _listeners.Raise();
}

bool EventList::AddCall(Object& target, std::string_view method, reflect::Arg arg) {
    const reflect::TypeInfo* type = reflect::Registry::Of(target);
    reflect::ArgKind kind = reflect::KindOfArg(arg);
    // FindMethod can return an overload of another kind, hence the checks of m->arg below. In a
    // Bool list, adding a method that exists just as a bool overload, without a constant, finds it
    // here, looks it up again as Bool and ends with takesValue set.
    const reflect::MethodInfo* m = type ? type->FindMethod(method, kind) : nullptr;
    // Without a constant and without a parameterless overload, the list's value is the argument.
    if (m && kind == reflect::ArgKind::None && m->arg != kind)
        m = type->FindMethod(method, _valueKind);
    if (!m) return false;
    Call call;
    call.target = Ref<Object>(&target);
    call.type = type;
    call.method = m;
    call.takesValue = std::holds_alternative<std::monostate>(arg) &&
                      m->arg != reflect::ArgKind::None && m->arg == _valueKind;
    // An object constant goes into the Ref and leaves call.arg empty, because Invoke takes it from
    // objectArg.
    if (auto* o = std::get_if<Object*>(&arg)) {
        call.objectArg = Ref<Object>(*o);
    } else {
        call.arg = std::move(arg);
    }
    _calls.push_back(std::move(call));
    return true;
}

namespace reflect {
namespace {

// The constant of a call, read as the method's parameter kind.
bool ReadArg(const Json* j, const MethodInfo& method, EventList& list, size_t index,
             ReadContext& ctx) {
    EventList::Call& call = list.CallAt(index);
    bool absent = !j || j->is_null();
    // The kinds must match exactly: an Int method in a Float list does not take the list's value,
    // and leaving out its argument ends in the error at the bottom.
    if (absent && method.arg != ArgKind::None && method.arg == list.ValueKind())
        return call.takesValue = true, true;
    switch (method.arg) {
    case ArgKind::None: return absent || ctx.Fail("method '" + method.name + "' takes no argument");
    case ArgKind::Bool:
        if (j && j->is_boolean()) return call.arg = j->get<bool>(), true;
        break;
    case ArgKind::Int:
        // A number written as 2.0 is not an integer to the JSON library and is refused here,
        // whereas the Float case takes 2 as well as 2.5.
        if (j && j->is_number_integer()) {
            int32_t v = 0;
            if (!Codec<int32_t>::Read(*j, v, ctx)) return false;
            return call.arg = v, true;
        }
        break;
    case ArgKind::Float:
        if (j && j->is_number()) return call.arg = j->get<float>(), true;
        break;
    case ArgKind::String:
        if (j && j->is_string()) return call.arg = j->get<std::string>(), true;
        break;
    case ArgKind::Object: {
        // objectArg stays empty, so Invoke passes a null pointer, which the conversion accepts for
        // object parameters.
        if (absent) return true;
        auto accepts = method.accepts;
        // The callback may run after this function has returned and more calls were added. It
        // therefore holds the index, since a Call reference would dangle once the vector grows,
        // and its own copy of `accepts`.
        return ReadReference(
            *j, j->contains("ref") ? AssetKind::Object : AssetKind::Asset, ctx,
            [&list, index, accepts](Object* target, std::string& error) {
                Object* chosen = target;
                // A game object that does not fit the parameter itself stands for its first
                // component that does. A null target skips this and the check below, and is stored
                // as an empty reference.
                if (auto* object = dynamic_cast<GameObject*>(target); object && !accepts(object)) {
                    chosen = nullptr;
                    for (auto& c : object->Components())
                        if (accepts(c.get())) {
                            chosen = c.get();
                            break;
                        }
                }
                if (target && (!chosen || !accepts(chosen))) {
                    error = "'" + target->Name() + "' does not fit the method's parameter";
                    return false;
                }
                list.CallAt(index).objectArg = Ref<Object>(chosen);
                return true;
            });
    }
    }
    // Reached by a constant of the wrong kind, and by a missing one that the list's value cannot
    // replace; the latter is shown as null.
    return ctx.Expected(std::string(ArgKindName(method.arg)) + " for method '" + method.name + "'",
                        j ? *j : Json());
}

// The object a call acts on: the target itself, or its first component of the named type.
Object* PickTarget(Object* object, const TypeInfo* named, std::string& error) {
    if (!object) {
        error = "the call's target is empty";
        return nullptr;
    }
    // Without a named type the object is taken as it is; with one, the object itself is preferred
    // over its components.
    if (!named || named->FromObject(object)) return object;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        for (auto& c : go->Components())
            if (named->FromObject(c.get())) return c.get();
        error = "object '" + go->Name() + "' has no " + named->Name();
    } else {
        error = "'" + object->Name() + "' is not a " + named->Name();
    }
    return nullptr;
}

// The overload of `name` whose parameter fits the authored argument (absent: none, else the
// list's value kind); the first of that name when none fits better.
const MethodInfo* PickMethod(const TypeInfo& type, const std::string& name, const Json* arg,
                             ArgKind valueKind) {
    // An array matches no branch below and keeps None; ReadArg then refuses it, whichever overload
    // was found.
    ArgKind wanted = ArgKind::None;
    if (!arg || arg->is_null()) {
        const MethodInfo* none = type.FindMethod(name, ArgKind::None);
        if (none && none->arg == ArgKind::None) return none;
        wanted = valueKind;
    } else if (arg->is_boolean()) {
        wanted = ArgKind::Bool;
    } else if (arg->is_number_integer()) {
        // An integer prefers an Int overload and otherwise falls back to Float, so "arg": 3 works
        // with a method that takes a float.
        const MethodInfo* m = type.FindMethod(name, ArgKind::Int);
        if (m && m->arg == ArgKind::Int) return m;
        wanted = ArgKind::Float;
    } else if (arg->is_number()) {
        wanted = ArgKind::Float;
    } else if (arg->is_string()) {
        wanted = ArgKind::String;
    } else if (arg->is_object()) {
        wanted = ArgKind::Object;
    }
    return type.FindMethod(name, wanted);
}

bool ReadCall(const Json& j, EventList& list, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("{\"target\": ..., \"method\": \"Name\"}", j);
    // Unknown keys are errors, so a misspelled "arg" is reported instead of quietly making a call
    // without a constant.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
            it.key() != "arg") {
            auto scope = ctx.Enter(it.key());
            return ctx.Fail("unknown member '" + it.key() +
                            "' (expected target, component, method, arg)");
        }
    const Json* target = json::Member(j, "target");
    const Json* component = json::Member(j, "component");
    const Json* method = json::Member(j, "method");
    if (!target) return ctx.Fail("the call has no \"target\"");
    if (!method || !method->is_string()) {
        auto scope = ctx.Enter("method");
        return ctx.Expected("a method name", method ? *method : Json());
    }
    const TypeInfo* named = nullptr;
    if (component) {
        auto scope = ctx.Enter("component");
        if (!component->is_string()) return ctx.Expected("a component type name", *component);
        named = Registry::FindByName(component->get_ref<const std::string&>());
        if (!named) return ctx.Fail("unknown type '" + component->get<std::string>() + "'");
    }

    size_t index = list.Calls().size();
    // The empty call is added first so that the reference callbacks have a slot to fill at
    // `index`.
    list.AddCall(EventList::Call{});
    const TypeInfo* type = named;
    bool inFile = target->is_object() && target->contains("ref");
    {
        auto scope = ctx.Enter("target");
        if (inFile) {
            // Resolved once the whole file is read.
            if (!ReadReference(*target, AssetKind::Object, ctx,
                               [&list, index, named](Object* object, std::string& error) {
                                   Object* self = PickTarget(object, named, error);
                                   list.CallAt(index).target = Ref<Object>(self);
                                   return self != nullptr;
                               }))
                return false;
            // The target object is not known yet, but the method is picked now, so without
            // "component" the type is assumed to be GameObject.
            if (!type) type = &Registry::Get<GameObject>();
        } else {
            // Unlike the in-file case, the callback must have run by the time ReadReference
            // returns: the local `asset` is used right below, where its registered type stands in
            // for a missing "component".
            Object* asset = nullptr;
            if (!ReadReference(*target, AssetKind::Asset, ctx,
                               [&asset, named](Object* object, std::string& error) {
                                   asset = PickTarget(object, named, error);
                                   return asset != nullptr;
                               }))
                return false;
            list.CallAt(index).target = Ref<Object>(asset);
            if (!type) type = Registry::Of(*asset);
            if (!type) return ctx.Fail("'" + asset->Name() + "' has no registered type");
        }
    }
    const MethodInfo* m = PickMethod(*type, method->get_ref<const std::string&>(),
                                     json::Member(j, "arg"), list.ValueKind());
    if (!m) {
        auto scope = ctx.Enter("method");
        return ctx.Fail(type->Name() + " has no method '" + method->get<std::string>() + "'");
    }
    list.CallAt(index).type = type;
    list.CallAt(index).method = m;
    auto scope = ctx.Enter("arg");
    return ReadArg(json::Member(j, "arg"), *m, list, index, ctx);
}

} // namespace

bool ReadEventList(const Json& j, EventList& list, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Expected("an array of calls", j);
    // Only the authored calls are replaced; run-time listeners stay subscribed. Reading stops at
    // the first bad call.
    list.ClearCalls();
    for (size_t i = 0; i < j.size(); ++i) {
        auto scope = ctx.Enter(i);
        if (!ReadCall(j[i], list, ctx)) return false;
    }
    return true;
}

void WriteEventList(const EventList& list, OrderedJson& out) {
    out = OrderedJson::array();
    for (const EventList::Call& call : list.Calls()) {
        OrderedJson c = OrderedJson::object();
        WriteReference(call.target.Get(), c["target"]);
        // GameObject is left out because ReadCall assumes it for in-file targets. For an asset the
        // type is written, and PickTarget accepts the asset itself on reading.
        if (call.type && call.type != &Registry::Get<GameObject>())
            c["component"] = call.type->Name();
        if (call.method) c["method"] = call.method->name;
        // A call with takesValue has an empty arg and so writes no "arg"; reading it into a list
        // of the same value kind sets the flag again. Object constants are written after the
        // visit.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, Object*>) {
                } else if constexpr (!std::is_same_v<V, std::monostate>) {
                    c["arg"] = v;
                }
            },
            call.arg);
        if (call.objectArg) WriteReference(call.objectArg.Get(), c["arg"]);
        out.push_back(std::move(c));
    }
}

} // namespace reflect
} // namespace engine
