// GameObject: a named node of a scene with a tag, a layer, an active flag, a Transform and an
// ordered list of components. Look-ups run in hierarchy order (self, then children depth first).
#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Starts inactive in the hierarchy although its own flag is true. The world is kept as a plain
    // pointer, so it must outlive the object's use of it.
    GameObject(std::string name, World& world);
    ~GameObject() override;

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    World& GetWorld() const { return *_world; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Scene* GetScene() const { return _scene; }
    // Destroy() was asked for; the object stays present until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Builds the component in place and returns it with its own type. The callback mask must be
    // set before the world receives the behaviour, because SetCallbacks is ignored once the world
    // has listed it. Types that are not behaviours skip this step.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Behaviour, T>)
            component->SetCallbacks(Behaviour::CallbacksOf<T>());
        return static_cast<T*>(AddComponent(std::move(component)));
    }
    // Takes ownership; the returned pointer is borrowed and lives as long as the component stays
    // in this object. The object link is set before the world is notified, so the world can
    // already reach the object from the component.
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Returns the first match in the order of attachment, or null. The dynamic_cast also matches
    // base classes, so asking for Behaviour finds the first behaviour of whatever type.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Appends to the vector without clearing it, which lets the search through children gather a
    // whole subtree into one list.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // An inactive object hides its whole subtree unless includeInactive is set. With children A
    // and B, where A has a child A1, the order is self, A, A1, B, and the first match ends the
    // search.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->Children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Same order and same pruning as the single look-up, but every match is appended to out.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : _transform->Children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Starts at this object and climbs to the root, so a match on the object itself wins over one
    // on a parent. Active flags play no part here, unlike in the search through children.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Null for a root object. The hierarchy is stored in the transforms only, so this follows the
    // parent transform back to its object.
    GameObject* Parent() const {
        return _transform->Parent() ? &_transform->Parent()->gameObject() : nullptr;
    }

private:
    friend class World;
    friend class Transform;
    void UpdateActiveInHierarchy(bool parentActive);

    World* _world;
    // Points into _components, which owns the Transform; it stays valid when the vector grows
    // because the elements are pointers.
    Transform* _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    // The object's own wish; _activeInHierarchy also takes the parents into account.
    bool _activeSelf = true;
    bool _activeInHierarchy = false; // false until the world activates it
    bool _destroyRequested = false;
    bool _constructing = false; // built by a loader: lifecycle waits for the whole tree
    Scene* _scene = nullptr;
    size_t _poolIndex = 0; // in the world's list of objects
};

// These three are defined here because they need the complete GameObject, which component.h only
// declares. They require an attached component: _gameObject is not checked.
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace engine
