/*
 * Builds objects from JSON entries by recursive descent. Read picks the plain or the instance
 * path. Both make nodes through _make and share ReadPlacement, while child and added entries go
 * back through Read. Errors go into _ctx, located by the nested Enter scopes open at that moment,
 * and the first one unwinds the whole read as nullptr or false. Nodes and components are attached
 * before their contents are read, so a failure leaves a partly filled tree behind.
 */
#include "engine/scene/object_reader.h"

#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/core/world.h"
#include "engine/reflect/codec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <span>

namespace engine {
namespace {

using reflect::Json;

// The first member of `entry` not in `known`, or nullptr.
const std::string* UnknownMember(const Json& entry, std::span<const std::string_view> known) {
    // The entry must already be known to be a JSON object, since key() is only valid on object
    // iterators. The result points at the key inside the entry and lives no longer than it.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) return &it.key();
    return nullptr;
}

// Joins the names for an error message: "name" and "tag" give "name, tag", and an empty list gives
// an empty string.
std::string List(std::span<const std::string_view> names) {
    std::string out;
    for (auto n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// The placement keys (tag, layer, active, position, rotation, scale) stand in all three lists
// because ReadPlacement serves all three kinds of entry. A key added there but not here is refused
// before ReadPlacement sees it.
constexpr std::string_view kPlain[] = {"name",     "tag",   "layer",      "active",  "position",
                                       "rotation", "scale", "components", "children"};
// There is no "components" or "children" here: an instance changes components through "overrides"
// and gets new children through "add".
constexpr std::string_view kInstance[] = {"template", "base",      "name",     "tag",
                                          "layer",    "active",    "position", "rotation",
                                          "scale",    "overrides", "add"};
// "components" is an object keyed by type name here, not the array of a plain entry, because it
// changes components that exist. New ones go in "addComponents".
constexpr std::string_view kPatch[] = {"name",   "tag",        "layer",
                                       "active", "position",   "rotation",
                                       "scale",  "components", "addComponents"};

} // namespace

GameObject* ObjectReader::Read(const Json& entry, Transform* parent, const std::string& fileName) {
    // _depth counts the entries still open above this one. A top entry sees 0 and the 64th nested
    // level sees 63, so both pass; the 65th sees 64 and fails.
    if (_depth >= MAX_DEPTH) {
        _ctx.Fail("objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        return nullptr;
    }
    // The guard gives the level back on every return, errors included, so siblings all start from
    // the same depth.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(_depth);
    if (!entry.is_object()) {
        _ctx.Expected("an object entry {\"name\": ..., \"components\": [...]}", entry);
        return nullptr;
    }
    const Json* templ = reflect::json::Member(entry, "template");
    // "template" wins when an entry has both keys.
    if (!templ) templ = reflect::json::Member(entry, "base");
    return templ ? ReadInstance(entry, *templ, parent, fileName)
                 : ReadPlain(entry, parent, fileName);
}

GameObject* ObjectReader::ReadPlain(const Json& entry, Transform* parent,
                                    const std::string& fileName) {
    // Checked before _make, so a misspelled member fails without creating an object.
    if (const std::string* key = UnknownMember(entry, kPlain)) {
        auto scope = _ctx.Enter(*key);
        _ctx.Fail("unknown member '" + *key + "' of an object (expected " + List(kPlain) +
                  ", or template)");
        return nullptr;
    }
    std::string name = fileName.empty() ? "GameObject" : fileName;
    if (const Json* n = reflect::json::Member(entry, "name")) {
        auto scope = _ctx.Enter("name");
        if (!reflect::Codec<std::string>::Read(*n, name, _ctx)) return nullptr;
    }
    // The object has to exist first: its components are attached to it and its children need its
    // transform as their parent.
    GameObject* object = _make(std::move(name), parent);
    if (!ReadPlacement(entry, *object)) return nullptr;
    if (const Json* components = reflect::json::Member(entry, "components")) {
        auto scope = _ctx.Enter("components");
        if (!components->is_array()) {
            _ctx.Expected("an array of components", *components);
            return nullptr;
        }
        for (size_t i = 0; i < components->size(); ++i) {
            // The index becomes part of the error location, so a bad third component is reported
            // under "components" and 2.
            auto item = _ctx.Enter(i);
            if (!ReadComponent((*components)[i], *object)) return nullptr;
        }
    }
    if (const Json* children = reflect::json::Member(entry, "children")) {
        auto scope = _ctx.Enter("children");
        if (!children->is_array()) {
            _ctx.Expected("an array of objects", *children);
            return nullptr;
        }
        for (size_t i = 0; i < children->size(); ++i) {
            auto item = _ctx.Enter(i);
            // No file name is passed down, so a nameless child is called "GameObject" and only the
            // top entry can take the name of the file.
            if (!Read((*children)[i], &object->transform())) return nullptr;
        }
    }
    return object;
}

// Clones the template, then applies the entry's changes from the general to the particular: name,
// placement, overrides, additions. Later steps win. With "scale": [1, 1, 1] on the entry and [2,
// 2, 2] in the override for "", the root ends at 2, 2, 2. Overrides run before additions, so their
// paths cannot reach objects that the same entry adds.
GameObject* ObjectReader::ReadInstance(const Json& entry, const Json& templatePath,
                                       Transform* parent, const std::string& fileName) {
    if (const std::string* key = UnknownMember(entry, kInstance)) {
        auto scope = _ctx.Enter(*key);
        _ctx.Fail("unknown member '" + *key + "' of a template instance (expected " +
                  List(kInstance) + ")");
        return nullptr;
    }
    const Template* templ = nullptr;
    {
        // Makes the same choice as Read, so that the error names the key the path came from.
        auto scope = _ctx.Enter(entry.contains("template") ? "template" : "base");
        if (!templatePath.is_string()) {
            _ctx.Expected("a template path", templatePath);
            return nullptr;
        }
        std::string error;
        templ = static_cast<const Template*>(_world.GetService<AssetCache>().Load(
            templatePath.get<std::string>(), reflect::Registry::Get<Template>(), error));
        // Two failures meet here: a null result has its reason in `error`, while a template
        // without a root is reported as one that refers to itself.
        if (!templ || !templ->Root()) {
            _ctx.Fail(templ ? templatePath.get<std::string>() + ": the template refers to itself"
                            : error);
            return nullptr;
        }
    }
    reflect::CloneMap map;
    GameObject* root = CloneTree(*templ->Root(), parent, _make, map);
    // The clone starts with the name of the template's root. The file name replaces that, and an
    // explicit "name" replaces both.
    if (!fileName.empty()) root->SetName(fileName);
    if (const Json* n = reflect::json::Member(entry, "name")) {
        auto scope = _ctx.Enter("name");
        std::string name;
        if (!reflect::Codec<std::string>::Read(*n, name, _ctx)) return nullptr;
        root->SetName(std::move(name));
    }
    if (!ReadPlacement(entry, *root)) return nullptr;
    if (const Json* overrides = reflect::json::Member(entry, "overrides")) {
        auto scope = _ctx.Enter("overrides");
        if (!ApplyOverrides(*overrides, *root)) return nullptr;
    }
    if (const Json* add = reflect::json::Member(entry, "add")) {
        auto scope = _ctx.Enter("add");
        if (!ApplyAdditions(*add, *root)) return nullptr;
    }
    return root;
}

// Writes just the members that are present, so a plain object keeps its defaults and an instance
// or patched object keeps the template's values. Other keys are skipped without an error, so
// callers must have checked the entry with UnknownMember. "name" is left to them because its
// fallback differs by kind of entry. Members handled before a bad one stay applied.
bool ObjectReader::ReadPlacement(const Json& entry, GameObject& object) {
    using reflect::Codec;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        auto scope = _ctx.Enter(key);
        const Json& v = it.value();
        if (key == "tag") {
            std::string tag;
            if (!Codec<std::string>::Read(v, tag, _ctx)) return false;
            object.SetTag(std::move(tag));
        } else if (key == "layer") {
            int layer = 0;
            if (!Codec<int>::Read(v, layer, _ctx)) return false;
            // Both ends are allowed: 0 and 31 pass, -1 and 32 are refused before the object is
            // touched.
            if (layer < 0 || layer > 31) return _ctx.Expected("a layer from 0 to 31", v);
            object.SetLayer(layer);
        } else if (key == "active") {
            bool active = true;
            if (!Codec<bool>::Read(v, active, _ctx)) return false;
            object.SetActive(active);
        } else if (key == "position") {
            Vec3 p;
            if (!Codec<Vec3>::Read(v, p, _ctx)) return false;
            object.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            if (!Codec<Quat>::Read(v, q, _ctx)) return false;
            object.transform().SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s;
            if (!Codec<Vec3>::Read(v, s, _ctx)) return false;
            object.transform().SetLocalScale(s);
        }
    }
    return true;
}

// Resolves "$type" to a registered component type, attaches a new component and then fills its
// fields. Used for plain entries and for "addComponents" alike.
bool ObjectReader::ReadComponent(const Json& entry, GameObject& object) {
    if (!entry.is_object()) return _ctx.Expected("a component {\"$type\": \"Name\", ...}", entry);
    const Json* typeName = reflect::json::Member(entry, "$type");
    const reflect::TypeInfo* type = nullptr;
    {
        auto scope = _ctx.Enter("$type");
        // A missing "$type" is reported as a JSON null, so the message has a value to show either
        // way.
        if (!typeName || !typeName->is_string())
            return _ctx.Expected("a component type name", typeName ? *typeName : Json());
        const std::string& name = typeName->get_ref<const std::string&>();
        type = reflect::Registry::FindByName(name);
        // Tested before the null check, so the hint about position, rotation and scale appears
        // whether or not the registry knows the name.
        if (name == "Transform")
            return _ctx.Fail("every object has its Transform: use position, rotation, scale");
        if (!type)
            return _ctx.Fail(reflect::Registry::IsAmbiguous(name)
                                 ? "type name '" + name + "' is registered by more than one type"
                                 : "unknown component type '" + name + "'");
        // The registry also holds types that are not components, such as Template, so finding the
        // name is not enough.
        if (!type->IsA(reflect::Registry::Get<Component>()))
            return _ctx.Fail("'" + name + "' is not a component");
    }
    std::unique_ptr<Component> made = type->CreateComponent();
    if (!made) {
        auto scope = _ctx.Enter("$type");
        return _ctx.Fail("'" + type->Name() + "' cannot be added from content (it is abstract)");
    }
    // The object takes ownership here and the raw pointer is kept for the fields. If reading them
    // fails, the component stays on the object and goes when the caller discards the tree.
    Component* component = object.AddComponent(std::move(made));
    return reflect::ReadFields(*type, type->FromObject(component), entry, _ctx);
}

bool ObjectReader::ApplyOverrides(const Json& overrides, GameObject& root) {
    if (!overrides.is_object()) return _ctx.Expected("an object {\"path\": {...}}", overrides);
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        auto scope = _ctx.Enter(it.key());
        // Looked up when its turn comes, so each path is resolved in the tree as the earlier
        // patches left it. The key "" finds the root itself.
        GameObject* target = FindBelow(root, it.key());
        if (!target) return _ctx.Fail("no object at '" + it.key() + "' in the template");
        if (!ApplyPatch(it.value(), *target)) return false;
    }
    return true;
}

// Applies the changes to one object. "addComponents" runs before "components", so one patch can
// add a Light to an object that has none and then set that Light's fields by type name.
bool ObjectReader::ApplyPatch(const Json& patch, GameObject& target) {
    if (!patch.is_object()) return _ctx.Expected("an object of changes", patch);
    if (const std::string* key = UnknownMember(patch, kPatch)) {
        auto scope = _ctx.Enter(*key);
        return _ctx.Fail("unknown member '" + *key + "' of an override (expected " + List(kPatch) +
                         ")");
    }
    if (const Json* n = reflect::json::Member(patch, "name")) {
        auto scope = _ctx.Enter("name");
        std::string name;
        if (!reflect::Codec<std::string>::Read(*n, name, _ctx)) return false;
        target.SetName(std::move(name));
    }
    if (!ReadPlacement(patch, target)) return false;
    if (const Json* added = reflect::json::Member(patch, "addComponents")) {
        auto scope = _ctx.Enter("addComponents");
        if (!added->is_array()) return _ctx.Expected("an array of components", *added);
        for (size_t i = 0; i < added->size(); ++i) {
            auto item = _ctx.Enter(i);
            if (!ReadComponent((*added)[i], target)) return false;
        }
    }
    const Json* components = reflect::json::Member(patch, "components");
    if (!components) return true;
    auto scope = _ctx.Enter("components");
    if (!components->is_object())
        return _ctx.Expected("an object {\"TypeName\": {fields}}", *components);
    for (auto it = components->begin(); it != components->end(); ++it) {
        auto item = _ctx.Enter(it.key());
        const reflect::TypeInfo* type = reflect::Registry::FindByName(it.key());
        if (!type) return _ctx.Fail("unknown component type '" + it.key() + "'");
        Component* component = nullptr;
        // Takes the first component that converts to the type. A second one of the same type
        // cannot be reached by a patch, and one just added comes into play only if no earlier
        // component matches.
        for (auto& c : target.Components())
            if (type->FromObject(c.get())) {
                component = c.get();
                break;
            }
        if (!component) return _ctx.Fail("object '" + target.Name() + "' has no " + type->Name());
        if (!reflect::ReadFields(*type, type->FromObject(component), it.value(), _ctx))
            return false;
    }
    return true;
}

// Added entries go through Read, so each may be a plain object or another instance. They count one
// level below the instance entry, however deep the target lies inside the template.
bool ObjectReader::ApplyAdditions(const Json& add, GameObject& root) {
    if (!add.is_object()) return _ctx.Expected("an object {\"path\": [objects]}", add);
    for (auto it = add.begin(); it != add.end(); ++it) {
        auto scope = _ctx.Enter(it.key());
        GameObject* target = FindBelow(root, it.key());
        if (!target) return _ctx.Fail("no object at '" + it.key() + "' in the template");
        if (!it.value().is_array()) return _ctx.Expected("an array of objects", it.value());
        for (size_t i = 0; i < it.value().size(); ++i) {
            auto item = _ctx.Enter(i);
            if (!Read(it.value()[i], &target->transform())) return false;
        }
    }
    return true;
}

} // namespace engine
