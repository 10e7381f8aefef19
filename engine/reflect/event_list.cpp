#include "engine/reflect/event_list.h"

#include "engine/core/game_object.h"

#include <nlohmann/json.hpp>

namespace engine {

void EventList::Invoke() const {
    // By index: a call may change the list.
    for (size_t i = 0; i < _calls.size(); ++i) {
        const Call& call = _calls[i];
        Object* target = call.target.Get();
        if (!target || !call.type || !call.method) continue;
        void* self = call.type->FromObject(target);
        if (!self) continue;
        if (call.method->arg == reflect::ArgKind::Object)
            call.method->invoke(self, reflect::Arg(call.objectArg.Get()));
        else
            call.method->invoke(self, call.arg);
    }
    _listeners.Raise();
}

bool EventList::AddCall(Object& target, std::string_view method, reflect::Arg arg) {
    const reflect::TypeInfo* type = reflect::Registry::Of(target);
    const reflect::MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m) return false;
    Call call;
    call.target = Ref<Object>(&target);
    call.type = type;
    call.method = m;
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
bool ReadArg(const Json* j, const MethodInfo& method, EventList& list, size_t index, ReadContext& ctx) {
    EventList::Call& call = list.CallAt(index);
    bool absent = !j || j->is_null();
    switch (method.arg) {
    case ArgKind::None:
        return absent || ctx.Fail("method '" + method.name + "' takes no argument");
    case ArgKind::Bool:
        if (j && j->is_boolean()) return call.arg = j->get<bool>(), true;
        break;
    case ArgKind::Int:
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
        if (absent) return true;
        auto accepts = method.accepts;
        return ReadReference(*j, j->contains("ref") ? AssetKind::Object : AssetKind::Asset, ctx,
                             [&list, index, accepts](Object* target, std::string& error) {
                                 Object* chosen = target;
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
    return ctx.Expected(std::string(ArgKindName(method.arg)) + " for method '" + method.name + "'",
                        j ? *j : Json());
}

bool ReadCall(const Json& j, EventList& list, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("{\"target\": ..., \"method\": \"Name\"}", j);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg") {
            auto scope = ctx.Enter(it.key());
            return ctx.Fail("unknown member '" + it.key() + "' (expected target, component, method, arg)");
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
    list.AddCall(EventList::Call{});
    const std::string methodName = method->get<std::string>();
    // Finds the method on `type`, then reads the argument.
    auto bind = [&list, index, methodName, arg = json::Member(j, "arg") ? *json::Member(j, "arg") : Json()](
                    Object& object, const TypeInfo& type, ReadContext& c) {
        const MethodInfo* m = type.FindMethod(methodName);
        if (!m) {
            auto scope = c.Enter("method");
            return c.Fail(type.Name() + " has no method '" + methodName + "'");
        }
        EventList::Call& call = list.CallAt(index);
        call.target = Ref<Object>(&object);
        call.type = &type;
        call.method = m;
        auto scope = c.Enter("arg");
        return ReadArg(arg.is_null() ? nullptr : &arg, *m, list, index, c);
    };

    auto scope = ctx.Enter("target");
    bool inFile = target->is_object() && target->contains("ref");
    return ReadReference(*target, inFile ? AssetKind::Object : AssetKind::Asset, ctx,
                         // The context outlives the read: references resolve through it.
                         [&ctx, named, bind](Object* object, std::string& error) -> bool {
                             if (!object) {
                                 error = "the call's target is empty";
                                 return false;
                             }
                             Object* self = object;
                             const TypeInfo* type = named ? named : Registry::Of(*object);
                             if (named) {
                                 if (auto* go = dynamic_cast<GameObject*>(object); go && named != &Registry::Get<GameObject>()) {
                                     self = nullptr;
                                     for (auto& c : go->Components())
                                         if (named->FromObject(c.get())) {
                                             self = c.get();
                                             break;
                                         }
                                     if (!self) {
                                         error = "object '" + go->Name() + "' has no " + named->Name();
                                         return false;
                                     }
                                 } else if (!named->FromObject(object)) {
                                     error = "'" + object->Name() + "' is not a " + named->Name();
                                     return false;
                                 }
                             }
                             if (!type) {
                                 error = "'" + object->Name() + "' has no registered type";
                                 return false;
                             }
                             if (!bind(*self, *type, ctx)) {
                                 error = ctx.Error();
                                 return false;
                             }
                             return true;
                         });
}

} // namespace

bool ReadEventList(const Json& j, EventList& list, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Expected("an array of calls", j);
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
        if (call.type && call.type != &Registry::Get<GameObject>()) c["component"] = call.type->Name();
        if (call.method) c["method"] = call.method->name;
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
