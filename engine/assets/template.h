// Template: an object tree to clone (content/templates/**.json). Its nodes are real objects and
// components that are never in a scene and never active; Instantiate (engine/scene) clones them.
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"

#include <memory>
#include <vector>

namespace engine {

class World;

class Template final : public Asset {
    MA_TYPE(Template)

    explicit Template(World& world) : _world(&world) {}
    ~Template() override;

    GameObject* Root() const { return _nodes.empty() ? nullptr : _nodes.front().get(); }
    World& GetWorld() const { return *_world; }

    // A new node under `parent`; the first node made is the root.
    GameObject* CreateNode(std::string name, Transform* parent);

private:
    World* _world;
    // The root hangs under an inactive holder, so that no node ever becomes active.
    std::unique_ptr<GameObject> _holder;
    std::vector<std::unique_ptr<GameObject>> _nodes;
};

} // namespace engine
