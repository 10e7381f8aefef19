/*
 * Builds and serves the per-type tables through which fields and methods are reached by name on
 * untyped pointers. Types begin as empty entries in one shared set of tables and are filled in by
 * registration. The first lookup on a type merges its base's members with its own into flat lists,
 * and members added after that are not seen. ReadFields, WriteFields, CopyFields and Invoke work
 * from those lists, whose accessors convert the pointer for inherited members.
 */
#include "engine/reflect/type_info.h"

#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "engine/reflect/type_builder.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <map>
#include <set>

namespace engine::reflect {

// Only the count and the last alternative are checked, so the ones between must be kept in
// ArgKind's order by hand.
static_assert(std::variant_size_v<Arg> == 6 &&
                  std::is_same_v<std::variant_alternative_t<5, Arg>, Object*>,
              "KindOfArg reads the alternative's index as the kind");

std::string_view ArgKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object reference";
    }
    return "?";
}

// ---------------------------------------------------------------- TypeInfo

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t == &other) return true;
    return false;
}

// Takes over only what is set in setup, so a later call can add a base or a factory without losing
// the fromObject that Registry::Get stored. The base and its pointer conversion change together.
void TypeInfo::Describe(Setup setup) {
    if (setup.base) {
        _base = setup.base;
        _toBase = setup.toBase;
    }
    if (setup.fromObject) _fromObject = setup.fromObject;
    if (setup.createShared) _createShared = std::move(setup.createShared);
    if (setup.createComponent) _createComponent = std::move(setup.createComponent);
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    return _createComponent ? _createComponent() : nullptr;
}

void* TypeInfo::CastTo(void* self, const TypeInfo& ancestor) const {
    const TypeInfo* t = this;
    while (t && t != &ancestor) {
        // Converts one level at a time, since a base subobject may lie at another address than the
        // derived object. A null self, or a level without a conversion, stays null to the end.
        self = (self && t->_toBase) ? t->_toBase(self) : nullptr;
        t = t->_base;
    }
    return t ? self : nullptr;
}

void TypeInfo::Flatten() const {
    if (_flat) return;
    _flat = true;
    if (_base) {
        auto toBase = _toBase;
        // Fields() flattens the base first, so each level wraps the accessors once more: a field
        // declared two levels up runs two conversions before it reaches its owner.
        for (const FieldInfo& f : _base->Fields()) {
            FieldInfo adapted = f;
            adapted.read = [toBase, read = f.read](void* p, const Json& j, ReadContext& ctx) {
                return read(toBase(p), j, ctx);
            };
            adapted.write = [toBase, write = f.write](const void* p, OrderedJson& out) {
                write(toBase(const_cast<void*>(p)), out);
            };
            adapted.copy = [toBase, copy = f.copy](void* dst, const void* src,
                                                   const CloneMap& map) {
                copy(toBase(dst), toBase(const_cast<void*>(src)), map);
            };
            _fields.push_back(std::move(adapted));
        }
        for (const MethodInfo& m : _base->Methods()) {
            MethodInfo adapted = m;
            adapted.invoke = [toBase, invoke = m.invoke](void* p, const Arg& a) {
                return invoke(toBase(p), a);
            };
            _methods.push_back(std::move(adapted));
        }
    }
    // A field declared again further down replaces the base's.
    auto addField = [&](const FieldInfo& f) {
        // Replacing in place keeps the base's position in the list, and so the order in which
        // WriteFields writes.
        for (auto& existing : _fields)
            if (existing.name == f.name) return void(existing = f);
        _fields.push_back(f);
    };
    for (const FieldInfo& f : _ownFields) addField(f);
    // Methods of one name but different argument kinds are overloads; the same name and kind
    // declared again further down replaces the base's.
    for (const MethodInfo& m : _ownMethods) {
        bool replaced = false;
        for (auto& existing : _methods)
            if (existing.name == m.name && existing.arg == m.arg) replaced = true, existing = m;
        if (!replaced) _methods.push_back(m);
    }
    // The indexes are built last because their string_view keys point into names held by the
    // vectors, which a push_back could move. emplace keeps the first index of a name, so
    // FindMethod(name) gives the earliest overload, a base's before a derived type's.
    for (size_t i = 0; i < _fields.size(); ++i) _fieldIndex[_fields[i].name] = i;
    for (size_t i = 0; i < _methods.size(); ++i) _methodIndex.emplace(_methods[i].name, i);
}

const std::vector<FieldInfo>& TypeInfo::Fields() const {
    Flatten();
    return _fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    Flatten();
    auto it = _fieldIndex.find(name);
    return it == _fieldIndex.end() ? nullptr : &_fields[it->second];
}

const std::vector<MethodInfo>& TypeInfo::Methods() const {
    Flatten();
    return _methods;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    Flatten();
    auto it = _methodIndex.find(name);
    return it == _methodIndex.end() ? nullptr : &_methods[it->second];
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, ArgKind arg) const {
    const MethodInfo* first = FindMethod(name);
    if (!first) return nullptr;
    for (const MethodInfo& m : _methods)
        if (m.name == name && m.arg == arg) return &m;
    // Without an exact overload the first one still gets the argument, and its invoke decides
    // whether it fits.
    return first;
}

// ---------------------------------------------------------------- enums

const std::string* EnumTable::NameOf(int64_t value) const {
    // When several constants share a value, the first one listed names it.
    for (auto& [constantName, v] : constants)
        if (v == value) return &constantName;
    return nullptr;
}

std::optional<int64_t> EnumTable::ValueOf(std::string_view constant) const {
    for (auto& [constantName, v] : constants)
        if (constantName == constant) return v;
    return std::nullopt;
}

// ---------------------------------------------------------------- Registry

namespace {
// types owns each TypeInfo through a pointer, so references to it and the raw pointers in byName
// survive a rehash. The transparent less<> lets a string_view be looked up without building a
// string.
struct Tables {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::set<std::string, std::less<>> ambiguous;
    std::unordered_map<std::type_index, EnumTable> enums;
};
Tables& GetTables() {
    // A local static is built on the first call, so registrations that run during static
    // initialisation in other source files find the tables ready.
    static Tables tables;
    return tables;
}
} // namespace

TypeInfo& Registry::Add(const std::type_info& type) {
    auto info = std::make_unique<TypeInfo>(type, std::string(TypeNameOf(type)));
    TypeInfo& ref = *info;
    // Relies on the type being absent, which Get checks first: emplace would keep an existing
    // entry and destroy info, leaving ref dangling.
    GetTables().types.emplace(type, std::move(info));
    return ref;
}

TypeInfo* Registry::Find(std::type_index type) {
    auto& types = GetTables().types;
    auto it = types.find(type);
    return it == types.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::FindByName(std::string_view name) {
    auto& t = GetTables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

bool Registry::IsAmbiguous(std::string_view name) {
    auto& t = GetTables();
    return t.ambiguous.find(name) != t.ambiguous.end();
}

const TypeInfo* Registry::Of(const Object& object) {
    // typeid on the reference gives the dynamic type, with no fallback to a base. Get may have
    // created an entry that was not registered yet, hence the second test.
    const TypeInfo* t = Find(typeid(object));
    return t && t->IsRegistered() ? t : nullptr;
}

void Registry::SetName(TypeInfo& info, std::string name) {
    auto& t = GetTables();
    info.Rename(name);
    // A name stays ambiguous once two types have claimed it, so a third claim must not enter
    // byName again.
    if (t.ambiguous.count(name)) return;
    auto [it, inserted] = t.byName.emplace(name, &info);
    if (!inserted && it->second != &info) {
        // Two types under one content name: neither is found by it.
        t.byName.erase(it);
        t.ambiguous.insert(std::move(name));
    }
}

void Registry::AddEnum(std::type_index type, EnumTable table) {
    GetTables().enums[type] = std::move(table);
}

const EnumTable* Registry::FindEnum(std::type_index type) {
    auto& enums = GetTables().enums;
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- fields

bool ReadFields(const TypeInfo& type, void* self, const Json& object, ReadContext& ctx) {
    if (!object.is_object()) return ctx.Expected("an object", object);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key == "$type") continue;
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            if (!ctx.Strict()) continue;
            auto scope = ctx.Enter(key);
            return ctx.Fail(type.Name() + " has no field '" + key + "'");
        }
        auto scope = ctx.Enter(key);
        // Stops at the first failure. Fields read before it keep their new values, and fields
        // absent from the object are left untouched.
        if (!field->read(self, it.value(), ctx)) return false;
    }
    return true;
}

void WriteFields(const TypeInfo& type, const void* self, OrderedJson& out) {
    json::SetEmptyObject(out);
    for (const FieldInfo& f : type.Fields()) f.write(self, json::AddMember(out, f.name));
}

void CopyFields(const TypeInfo& type, void* dst, const void* src, const CloneMap& map) {
    for (const FieldInfo& f : type.Fields()) f.copy(dst, src, map);
}

bool Invoke(Object& target, std::string_view method, const Arg& arg) {
    const TypeInfo* type = Registry::Of(target);
    if (!type) return false;
    const MethodInfo* m = type->FindMethod(method, KindOfArg(arg));
    if (!m) return false;
    // FromObject yields a pointer to the dynamic type, which is what the flat table's accessors
    // expect; inherited methods convert it further themselves.
    return m->invoke(type->FromObject(&target), arg);
}

// ---------------------------------------------------------------- names

std::string ContentName(std::string_view spelled) {
    // Leading parts that start in lowercase are dropped as namespaces and the rest joined by dots:
    // "game::Shop::Item" gives "Shop.Item", but "Shop::item" gives "Shop.item" because a part is
    // already kept by then. A name with only lowercase parts gives an empty string.
    std::string out;
    size_t start = 0;
    while (start <= spelled.size()) {
        size_t end = spelled.find("::", start);
        std::string_view part =
            spelled.substr(start, end == std::string_view::npos ? end : end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        bool isNamespace = !part.empty() && std::islower(static_cast<unsigned char>(part.front()));
        if (!part.empty() && !(isNamespace && out.empty())) {
            if (!out.empty()) out += '.';
            out += part;
        }
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    return out;
}

} // namespace engine::reflect
