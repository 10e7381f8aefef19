// The type tables: per registered type its content name, base, fields (name, codec) and callable
// methods (no argument, or one bool/int/float/string/object argument), and how to create it.
// Content loading, saved records, event lists, animation events and the console read them.
#pragma once
#include "engine/core/object.h"
#include "engine/reflect/context.h"
#include "engine/reflect/json.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {
class Component;
}

namespace engine::reflect {

// Base of plain records (saved records, nested settings) that derive from nothing registered.
struct NoBase {};

// The constant argument of a reflected method call.
using Arg = std::variant<std::monostate, bool, int32_t, float, std::string, Object*>;
enum class ArgKind { None, Bool, Int, Float, String, Object };
std::string_view ArgKindName(ArgKind kind);
// The kind of parameter the value fits exactly (None for no value).
inline ArgKind KindOfArg(const Arg& arg) { return static_cast<ArgKind>(arg.index()); }

// Every accessor takes a pointer to the type that lists the field (base fields are adapted).
struct FieldInfo {
    std::string name;
    std::function<bool(void* owner, const Json& value, ReadContext& ctx)> read;
    std::function<void(const void* owner, OrderedJson& out)> write;
    std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // For ArgKind::Object: whether an object fits the parameter's type.
    std::function<bool(Object*)> accepts;
    // False when the argument does not fit the parameter.
    std::function<bool(void* self, const Arg& arg)> invoke;
};

class TypeInfo {
public:
    TypeInfo(std::type_index type, std::string name) : _type(type), _name(std::move(name)) {}

    std::type_index Type() const { return _type; }
    const std::string& Name() const { return _name; }
    const TypeInfo* Base() const { return _base; }
    bool IsRegistered() const { return _registered; }
    bool CanCreate() const {
        return static_cast<bool>(_createShared) || static_cast<bool>(_createComponent);
    }
    // This type is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;

    // Every field and method, the bases' first, each taking a pointer to this type.
    const std::vector<FieldInfo>& Fields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<MethodInfo>& Methods() const;
    // The first method of that name (a name may have overloads, one per argument kind).
    const MethodInfo* FindMethod(std::string_view name) const;
    // The overload taking `arg`, else the first of that name.
    const MethodInfo* FindMethod(std::string_view name, ArgKind arg) const;

    // A pointer to this type seen as `ancestor` (nullptr when it is not one).
    void* CastTo(void* self, const TypeInfo& ancestor) const;
    // The object as this type (nullptr when it is not one, or this type is not polymorphic).
    void* FromObject(Object* object) const { return _fromObject ? _fromObject(object) : nullptr; }

    std::shared_ptr<void> CreateShared() const { return _createShared ? _createShared() : nullptr; }
    std::unique_ptr<Component> CreateComponent() const;

    // Filled by TypeBuilder and Registry.
    struct Setup {
        const TypeInfo* base = nullptr;
        void* (*toBase)(void*) = nullptr;
        void* (*fromObject)(Object*) = nullptr;
        std::function<std::shared_ptr<void>()> createShared;
        std::function<std::unique_ptr<Component>()> createComponent;
    };
    void Describe(Setup setup);
    void Rename(std::string name) { _name = std::move(name); }
    void MarkRegistered() { _registered = true; }
    void AddField(FieldInfo field) { _ownFields.push_back(std::move(field)); }
    FieldInfo& LastOwnField() { return _ownFields.back(); }
    void AddMethod(MethodInfo method) { _ownMethods.push_back(std::move(method)); }

    // Attributes: plain records that tools read off a type (TypeBuilder::Attribute); the type's
    // own only, not its bases'. Nothing in the engine acts on them.
    void AddAttribute(std::any attribute) { _attributes.push_back(std::move(attribute)); }
    template <class A>
    const A* FindAttribute() const {
        for (const std::any& attribute : _attributes)
            if (const A* a = std::any_cast<A>(&attribute)) return a;
        return nullptr;
    }

private:
    void Flatten() const;

    std::type_index _type;
    std::string _name;
    const TypeInfo* _base = nullptr;
    void* (*_toBase)(void*) = nullptr;
    void* (*_fromObject)(Object*) = nullptr;
    std::function<std::shared_ptr<void>()> _createShared;
    std::function<std::unique_ptr<Component>()> _createComponent;
    bool _registered = false;
    std::vector<FieldInfo> _ownFields;
    std::vector<MethodInfo> _ownMethods;
    std::vector<std::any> _attributes;
    // Built on first use, after every static registration ran.
    mutable bool _flat = false;
    mutable std::vector<FieldInfo> _fields;
    mutable std::vector<MethodInfo> _methods;
    mutable std::unordered_map<std::string_view, size_t> _fieldIndex;
    mutable std::unordered_map<std::string_view, size_t> _methodIndex;
};

// Enumerations registered with MA_ENUM: constant names and values.
struct EnumTable {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> constants;
    const std::string* NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view constant) const;
};

class Registry {
public:
    // The table of T, created empty on first use (a base may be used before it registers).
    template <class T>
    static TypeInfo& Get() {
        if (TypeInfo* info = Find(typeid(T))) return *info;
        TypeInfo& info = Add(typeid(T));
        TypeInfo::Setup setup;
        if constexpr (std::is_polymorphic_v<T>)
            setup.fromObject = [](Object* o) -> void* { return o ? dynamic_cast<T*>(o) : nullptr; };
        info.Describe(std::move(setup));
        return info;
    }
    static TypeInfo* Find(std::type_index type);
    // Registered types by content name; nullptr when unknown or ambiguous.
    static const TypeInfo* FindByName(std::string_view name);
    static bool IsAmbiguous(std::string_view name);
    // The table of the object's dynamic type (nullptr when that type is not registered).
    static const TypeInfo* Of(const Object& object);

    static void SetName(TypeInfo& info, std::string name);

    static void AddEnum(std::type_index type, EnumTable table);
    static const EnumTable* FindEnum(std::type_index type);

private:
    static TypeInfo& Add(const std::type_info& type);
};

// Field by field, through the table of the type `self` points to.
bool ReadFields(const TypeInfo& type, void* self, const Json& object, ReadContext& ctx);
void WriteFields(const TypeInfo& type, const void* self, OrderedJson& out);
void CopyFields(const TypeInfo& type, void* dst, const void* src, const CloneMap& map);

// Calls a method of the object's registered type (or its bases) by name.
bool Invoke(Object& target, std::string_view method, const Arg& arg = {});

} // namespace engine::reflect
