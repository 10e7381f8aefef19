// Reads object entries of scenes and templates into objects:
//   {"name": "Hero", "tag": "Player", "layer": 8, "active": true, "position": [0, 0, 0],
//    "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"$type": "Rigidbody", "mass": 1}, ...], "children": [...]}
// or an instance of a template, placed and patched:
//   {"template": "templates/Enemy.json", "name": "Enemy1", "position": [3, 0, 5],
//    "overrides": {"": {"components": {"Enemy": {"_speed": 2}}, "scale": [2, 2, 2]},
//                  "Model/Blade": {"active": false}},
//    "add": {"Model": [{child entry}, ...]}}
// ("base" is the same as "template"; a variant file is such an entry). Override paths are
// relative to the instance's root ("" is the root); a component is named by its type and the
// object's first component of that type is patched. References are left in the context for the
// caller to resolve against the file's root.
#pragma once
#include "engine/reflect/json.h"
#include "engine/scene/object_tree.h"

#include <string>

namespace engine {

class World;

class ObjectReader {
public:
    // Objects nested deeper than this (children, and objects added to instances) are a content
    // error, so that reading, cloning and destroying a tree never exhaust the stack.
    static constexpr int MAX_DEPTH = 64;

    ObjectReader(World& world, reflect::ReadContext& ctx, NodeMaker make)
        : _world(world), _ctx(ctx), _make(std::move(make)) {}

    // nullptr on a content error (the context holds it); objects made so far are the caller's
    // to discard. An entry without "name" is named `fileName` if that is not empty (the root of
    // a template file), else "GameObject", or the template's root name for an instance.
    GameObject* Read(const reflect::Json& entry, Transform* parent,
                     const std::string& fileName = {});

private:
    GameObject* ReadPlain(const reflect::Json& entry, Transform* parent,
                          const std::string& fileName);
    GameObject* ReadInstance(const reflect::Json& entry, const reflect::Json& templatePath,
                             Transform* parent, const std::string& fileName);
    bool ReadPlacement(const reflect::Json& entry, GameObject& object);
    bool ReadComponent(const reflect::Json& entry, GameObject& object);
    bool ApplyOverrides(const reflect::Json& overrides, GameObject& root);
    bool ApplyPatch(const reflect::Json& patch, GameObject& target);
    bool ApplyAdditions(const reflect::Json& add, GameObject& root);

    World& _world;
    reflect::ReadContext& _ctx;
    NodeMaker _make;
    int _depth = 0; // of the entry being read
};

} // namespace engine
