// TypeBuilder<T>: what a type's Reflect body uses to list its fields and methods, and Register,
// which builds the table of T once at start-up (through MA_REGISTER in reflect.h).
#pragma once
#include "engine/core/type_name.h"
#include "engine/reflect/codec.h"

#include <fmt/format.h>

#include <string>
#include <type_traits>

namespace engine::reflect {

namespace detail {

template <class P>
constexpr ArgKind KindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else {
        static_assert(std::is_pointer_v<D> &&
                          std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>,
                      "a reflected method takes no argument or one bool, int, float, string or "
                      "object pointer");
        return ArgKind::Object;
    }
}

// The argument as the parameter type; false when it does not fit.
template <class P>
bool Convert(const Arg& arg, std::remove_cvref_t<P>& out) {
    using D = std::remove_cvref_t<P>;
    constexpr ArgKind kind = KindOf<P>();
    if constexpr (kind == ArgKind::Bool) {
        if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
    } else if constexpr (kind == ArgKind::Int) {
        if (auto* i = std::get_if<int32_t>(&arg)) return out = static_cast<D>(*i), true;
    } else if constexpr (kind == ArgKind::Float) {
        if (auto* f = std::get_if<float>(&arg)) return out = static_cast<D>(*f), true;
        if (auto* i = std::get_if<int32_t>(&arg)) return out = static_cast<D>(*i), true;
    } else if constexpr (kind == ArgKind::String) {
        if (auto* s = std::get_if<std::string>(&arg)) return out = D(*s), true;
    } else {
        if (std::holds_alternative<std::monostate>(arg) || std::holds_alternative<Object*>(arg)) {
            Object* o = std::holds_alternative<Object*>(arg) ? std::get<Object*>(arg) : nullptr;
            out = o ? dynamic_cast<D>(o) : nullptr;
            return !o || out;
        }
    }
    return false;
}

} // namespace detail

// A bounds check for TypeBuilder::Field: a number, or both components of a Vec2Int, from `lo`
// to `hi`.   .Field("_size", &MergeGrid::_size, Within(1, 16))
template <class N>
auto Within(N lo, N hi) {
    return [lo, hi](const auto& value) -> std::string {
        using V = std::decay_t<decltype(value)>;
        bool inside = true;
        auto in = [&](auto n) { return n >= lo && n <= hi; };
        if constexpr (std::is_arithmetic_v<V>)
            inside = in(value);
        else
            inside = in(value.x) && in(value.y); // Vec2Int
        if (inside) return {};
        if constexpr (std::is_arithmetic_v<V>) return fmt::format("a value from {} to {}", lo, hi);
        return fmt::format("values each from {} to {}", lo, hi);
    };
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}
    TypeInfo& Info() { return _info; }

    // A data member of T (or of a base of T) under its content name.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type");
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* owner, const Json& j, ReadContext& ctx) {
            return Codec<M>::Read(j, static_cast<T*>(owner)->*member, ctx);
        };
        f.write = [member](const void* owner, OrderedJson& out) {
            Codec<M>::Write(static_cast<const T*>(owner)->*member, out);
        };
        f.copy = [member](void* dst, const void* src, const CloneMap& map) {
            Codec<M>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, map);
        };
        _info.AddField(std::move(f));
        return *this;
    }

    // A plain value (a number or a vector of numbers) that content must keep within bounds:
    // `check(value)` gives what is expected when the value is out of them (see Within), and the
    // field is then a located content error rather than a size that exhausts memory or time.
    template <class M, class C, class Check>
    requires std::is_invocable_r_v<std::string, Check, const M&> TypeBuilder&
    Field(std::string name, M C::*member, Check check) {
        Field(std::move(name), member);
        FieldInfo& f = _info.LastOwnField();
        f.read = [member, check](void* owner, const Json& j, ReadContext& ctx) {
            M value = static_cast<T*>(owner)->*member;
            if (!Codec<M>::Read(j, value, ctx)) return false;
            if (std::string expected = check(value); !expected.empty())
                return ctx.Expected(expected, j);
            static_cast<T*>(owner)->*member = value;
            return true;
        };
        return *this;
    }

    // A value reached through a getter and a setter (the setter may act on the change). Its
    // type must not hold in-file references.
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        FieldInfo f;
        f.name = std::move(name);
        f.read = [getter, setter](void* owner, const Json& j, ReadContext& ctx) {
            T& self = *static_cast<T*>(owner);
            V value = std::invoke(getter, self);
            bool allowed = ctx.AllowsReferences();
            ctx.SetAllowsReferences(false);
            bool ok = Codec<V>::Read(j, value, ctx);
            ctx.SetAllowsReferences(allowed);
            if (ok) std::invoke(setter, self, value);
            return ok;
        };
        f.write = [getter](const void* owner, OrderedJson& out) {
            Codec<V>::Write(std::invoke(getter, *static_cast<const T*>(owner)), out);
        };
        f.copy = [getter, setter](void* dst, const void* src, const CloneMap&) {
            std::invoke(setter, *static_cast<T*>(dst),
                        std::invoke(getter, *static_cast<const T*>(src)));
        };
        _info.AddField(std::move(f));
        return *this;
    }

    // A record describing the type for tools, read back with TypeInfo::FindAttribute<A>().
    template <class A>
    TypeBuilder& Attribute(A attribute) {
        _info.AddAttribute(std::move(attribute));
        return *this;
    }

    // A member function taking nothing or one bool/int/float/string/object-pointer argument
    // (its result, if any, is dropped).
    template <class R, class C>
    TypeBuilder& Method(std::string name, R (C::*method)()) {
        return AddMethod0<C>(std::move(name), [method](T& self) { (self.*method)(); });
    }
    template <class R, class C>
    TypeBuilder& Method(std::string name, R (C::*method)() const) {
        return AddMethod0<C>(std::move(name), [method](T& self) { (self.*method)(); });
    }
    template <class R, class C, class P>
    TypeBuilder& Method(std::string name, R (C::*method)(P)) {
        return AddMethod1<C, P>(std::move(name),
                                [method](T& self, P value) { (self.*method)(value); });
    }
    template <class R, class C, class P>
    TypeBuilder& Method(std::string name, R (C::*method)(P) const) {
        return AddMethod1<C, P>(std::move(name),
                                [method](T& self, P value) { (self.*method)(value); });
    }

private:
    template <class C, class Call>
    TypeBuilder& AddMethod0(std::string name, Call call) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the registered type");
        MethodInfo m;
        m.name = std::move(name);
        m.arg = ArgKind::None;
        m.invoke = [call](void* self, const Arg&) {
            call(*static_cast<T*>(self));
            return true;
        };
        _info.AddMethod(std::move(m));
        return *this;
    }
    template <class C, class P, class Call>
    TypeBuilder& AddMethod1(std::string name, Call call) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the registered type");
        using Param = std::remove_cvref_t<P>;
        MethodInfo m;
        m.name = std::move(name);
        m.arg = detail::KindOf<Param>();
        if constexpr (detail::KindOf<Param>() == ArgKind::Object)
            m.accepts = [](Object* o) { return !o || dynamic_cast<Param>(o); };
        m.invoke = [call](void* self, const Arg& arg) {
            Param value{};
            if (!detail::Convert<Param>(arg, value)) return false;
            call(*static_cast<T*>(self), value);
            return true;
        };
        _info.AddMethod(std::move(m));
        return *this;
    }

    TypeInfo& _info;
};

// "game::SkinsManager::SaveData" -> "SkinsManager.SaveData": namespaces (lower case) dropped,
// nested types joined with '.'.
std::string ContentName(std::string_view spelled);

enum class Creatable { Yes, No };

// Builds T's table: name, base, fields and methods, and how to create it (when T is concrete,
// default-constructible and `creatable`).
template <class T, class Base>
bool Register(std::string_view spelled, void (*reflect)(TypeBuilder<T>&),
              Creatable creatable = Creatable::Yes) {
    TypeInfo& info = Registry::Get<T>();
    if (info.IsRegistered()) return true; // a registration seen from more than one file
    TypeInfo::Setup setup;
    if constexpr (!std::is_same_v<Base, NoBase>) {
        static_assert(std::is_base_of_v<Base, T>,
                      "MA_REGISTER: the base must be a base of the type");
        setup.base = &Registry::Get<Base>();
        setup.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    if constexpr (std::is_polymorphic_v<T>)
        setup.fromObject = [](Object* o) -> void* { return o ? dynamic_cast<T*>(o) : nullptr; };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if (creatable == Creatable::Yes) {
            if constexpr (std::is_base_of_v<Component, T>)
                setup.createComponent = [] {
                    auto component = std::make_unique<T>();
                    if constexpr (std::is_base_of_v<Behaviour, T>)
                        component->SetCallbacks(Behaviour::CallbacksOf<T>());
                    return std::unique_ptr<Component>(std::move(component));
                };
            else
                setup.createShared = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        }
    }
    info.Describe(std::move(setup));
    std::string name = ContentName(spelled);
    Registry::SetName(info, name);
    RegisterTypeName(typeid(T), std::move(name));
    TypeBuilder<T> builder(info);
    if (reflect) reflect(builder);
    info.MarkRegistered();
    return true;
}

template <class E>
bool RegisterEnum(std::string_view spelled,
                  std::initializer_list<std::pair<const char*, E>> constants) {
    EnumTable table;
    table.name = ContentName(spelled);
    for (auto& [name, value] : constants)
        table.constants.emplace_back(name, static_cast<int64_t>(value));
    Registry::AddEnum(typeid(E), std::move(table));
    return true;
}

} // namespace engine::reflect
