// Building blocks shared by templates, scenes and Instantiate: how new nodes are made (live
// objects waiting for activation, or template nodes), cloning a tree with its internal
// references remapped, and paths relative to a file's root.
#pragma once
#include "engine/core/game_object.h"
#include "engine/reflect/context.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Scene;
class World;

// Makes a node named `name` under `parent` (nullptr: a root).
using NodeMaker = std::function<GameObject*(std::string name, Transform* parent)>;

// Live objects whose lifecycle waits for World::ActivateTree; roots go to `scene` (nullptr: the
// active scene).
NodeMaker LiveNodes(World& world, Scene* scene);

// Copies `original` and its subtree under `parent`: names, tags, layers, active flags, local
// placement and every registered component with its fields. References into the subtree are
// remapped to the copies; references out of it keep their targets. `map` receives original ->
// copy for every object and component.
GameObject* CloneTree(const GameObject& original, Transform* parent, const NodeMaker& make,
                      reflect::CloneMap& map);

// "." or "" is `root`; "A/B" is a descendant of `root`.
GameObject* FindBelow(GameObject& root, std::string_view path);

} // namespace engine
