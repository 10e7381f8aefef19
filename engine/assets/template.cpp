/*
 * Keeps an object tree as a flat list of owned nodes, while parent links between transforms give
 * it its shape. CreateNode makes the inactive holder on first use and hangs parentless nodes under
 * it; the destructor takes everything apart in reverse order of creation.
 */
#include "engine/assets/template.h"

#include "engine/core/world.h"

namespace engine {

MA_REGISTER_ABSTRACT(Template, Asset)
void Template::Reflect(reflect::TypeBuilder<Template>&) {}

Template::~Template() {
    // As the world frees objects: children before parents, components newest first.
    for (auto it = _nodes.rbegin(); it != _nodes.rend(); ++it) {
        // DestroyImmediate has to shrink this list for the loop to end. The first component stays
        // until its node is freed.
        auto& components = (*it)->Components();
        while (components.size() > 1) _world->DestroyImmediate(components.back().get());
    }
    while (!_nodes.empty()) _nodes.pop_back();
    // Last, because the root's transform was parented to it.
    _holder.reset();
}

GameObject* Template::CreateNode(std::string name, Transform* parent) {
    if (!_holder) {
        _holder = std::make_unique<GameObject>(std::string(), *_world);
        _holder->SetActive(false);
    }
    _nodes.push_back(std::make_unique<GameObject>(std::move(name), *_world));
    GameObject* node = _nodes.back().get();
    node->transform().SetParent(parent ? parent : &_holder->transform(), /*keepWorld=*/false);
    return node;
}

} // namespace engine
