/*
 * Clones a tree in two passes. CloneNode first makes every object and component, noting each
 * original and its copy in the map and the component pairs. CloneTree then copies the fields, when
 * the map can already answer for any copied object. The NodeMaker decides what kind of node is
 * made, so the same walk serves live objects and template nodes.
 */
#include "engine/scene/object_tree.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

#include <vector>

namespace engine {
namespace {

// Lives only for one CloneTree call. The pointers own nothing: each component belongs to its
// object.
struct ComponentPair {
    const reflect::TypeInfo* type;
    const Component* original;
    Component* copy;
};

GameObject* CloneNode(const GameObject& original, Transform* parent, const NodeMaker& make,
                      reflect::CloneMap& map, std::vector<ComponentPair>& pairs) {
    GameObject* copy = make(original.Name(), parent);
    map.Add(&original, copy);
    // The transform needs its own entry because the component loop below starts after it.
    map.Add(&original.transform(), &copy->transform());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    copy->SetActive(original.ActiveSelf());
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());

    auto& components = original.Components();
    for (size_t i = 1; i < components.size(); ++i) { // [0] is the Transform
        const Component* c = components[i].get();
        const reflect::TypeInfo* type = reflect::Registry::Of(*c);
        std::unique_ptr<Component> made = type ? type->CreateComponent() : nullptr;
        // A component left out here gets no map entry and no pair, so references to it have no
        // copy to be remapped to.
        if (!made) {
            Log::Warning("cloning '{}': its {} is not a registered component and is left out",
                         original.Name(), c->TypeName());
            continue;
        }
        Component* added = copy->AddComponent(std::move(made));
        map.Add(c, added);
        pairs.push_back(ComponentPair{type, c, added});
    }
    for (Transform* child : from.Children()) CloneNode(child->gameObject(), &to, make, map, pairs);
    return copy;
}

} // namespace

NodeMaker LiveNodes(World& world, Scene* scene) {
    return [&world, scene](std::string name, Transform* parent) {
        // The scene is passed for roots only; a child is placed by its parent.
        return world.CreateObject(std::move(name), parent, parent ? nullptr : scene,
                                  /*deferLifecycle=*/true);
    };
}

GameObject* CloneTree(const GameObject& original, Transform* parent, const NodeMaker& make,
                      reflect::CloneMap& map) {
    std::vector<ComponentPair> pairs;
    GameObject* root = CloneNode(original, parent, make, map, pairs);
    // Fields once every copy exists, so that references can be remapped.
    for (const ComponentPair& p : pairs) {
        void* to = p.type->FromObject(p.copy);
        // FromObject wants a mutable pointer, hence the cast, but the original is only read from.
        const void* from = p.type->FromObject(const_cast<Component*>(p.original));
        reflect::CopyFields(*p.type, to, from, map);
    }
    return root;
}

// Leading "./" pairs are dropped first, so "./A/B" is looked up as "A/B" and "./" alone means the
// root.
GameObject* FindBelow(GameObject& root, std::string_view path) {
    while (path.starts_with("./")) path.remove_prefix(2);
    if (path.empty() || path == ".") return &root;
    Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

} // namespace engine
