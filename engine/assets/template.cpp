#include "engine/assets/template.h"

#include "engine/core/world.h"

namespace engine {

MA_REGISTER_ABSTRACT(Template, Asset)
void Template::Reflect(reflect::TypeBuilder<Template>&) {}

Template::~Template() {
    // As the world frees objects: children before parents, components newest first.
    for (auto it = _nodes.rbegin(); it != _nodes.rend(); ++it) {
        auto& components = (*it)->Components();
        while (components.size() > 1) _world->DestroyImmediate(components.back().get());
    }
    while (!_nodes.empty()) _nodes.pop_back();
}

GameObject* Template::CreateNode(std::string name, Transform* parent) {
    _nodes.push_back(std::make_unique<GameObject>(std::move(name), *_world));
    GameObject* node = _nodes.back().get();
    if (parent) node->transform().SetParent(parent, /*keepWorld=*/false);
    return node;
}

} // namespace engine
