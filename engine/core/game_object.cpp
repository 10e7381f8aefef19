#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name, World& world) : _world(&world) {
    SetName(std::move(name));
    // The Transform is always the first component. It is linked by hand, so the world gets no
    // OnComponentAdded for it.
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_constructing) return;
    GameObject* parent = Parent();
    bool parentActive = parent ? parent->ActiveInHierarchy() : true;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf && !_constructing;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    _world->OnActiveChanged(*this, now);
    // Children in order; a callback may have reparented things, so iterate over a copy. The
    // copies of the levels below stack up in one list that keeps its room, so that switching a
    // hierarchy on or off allocates nothing.
    static thread_local std::vector<Transform*> copies = [] {
        std::vector<Transform*> list;
        list.reserve(256);
        return list;
    }();
    const size_t base = copies.size();
    copies.insert(copies.end(), _transform->Children().begin(), _transform->Children().end());
    const size_t end = copies.size();
    for (size_t i = base; i < end; ++i)
        if (Transform* c = copies[i]; c->Parent() == _transform)
            c->gameObject().UpdateActiveInHierarchy(_activeInHierarchy);
    copies.resize(base);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    _world->OnComponentAdded(*this, *c);
    return c;
}

} // namespace engine
