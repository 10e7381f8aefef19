// Component: the base of everything attached to a GameObject. Behaviour: a component with an
// enabled flag and the lifecycle, physics and pointer callbacks the frame loop calls.
#pragma once
#include "engine/core/component_storage.h"
#include "engine/core/object.h"

#include <array>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;
class Task;
class Collider;
class Behaviour;
struct Collision;

class Component : public Object {
public:
    GameObject* GetGameObject() const { return _gameObject; }
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    // The type's content name, e.g. "Rigidbody".
    std::string_view TypeName() const;
    // This component as a behaviour, or null. A flag rather than a dynamic_cast: contact
    // delivery asks it of every component of both objects of every contact, every step.
    Behaviour* AsBehaviour();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Components live side by side in engine/core/component_storage.h (the frame loop walks
    // them); over-aligned ones come from the heap.
    static void* operator new(size_t size) { return component_storage::Allocate(size); }
    static void operator delete(void* component, size_t size) noexcept {
        component_storage::Free(component, size);
    }
    static void* operator new(size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* component, std::align_val_t align) noexcept {
        ::operator delete(component, align);
    }

protected:
    Component() = default;
    explicit Component(bool isBehaviour) : _isBehaviour(isBehaviour) {}

private:
    friend class GameObject;
    friend class World;
    // The flags last, so that a behaviour's own (packed after them) share their padding: the
    // smaller a behaviour, the more of them the frame loop reads per cache line.
    GameObject* _gameObject = nullptr;
    bool _isBehaviour = false;
    bool _awoken = false;
    bool _destroyed = false; // OnDestroy has run
};

// One running task's identity; stopping through it is safe after the task ended.
struct TaskHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
};

class Behaviour : public Component {
public:
    Behaviour() : Component(true) {}
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // The primary pointer was pressed over this object's collider.
    virtual void OnPointerDown() {}

    // The per-frame callbacks a type overrides; the frame loop calls only those. Objects made
    // by AddComponent<T> or from content know theirs; others get every callback.
    enum Callbacks : uint8_t { UPDATE = 1, FIXED_UPDATE = 2, LATE_UPDATE = 4, ALL_CALLBACKS = 7 };
    template <class T>
    static constexpr uint8_t CallbacksOf();
    void SetCallbacks(uint8_t mask) {
        if (!_inActiveList) _callbacks = mask; // fixed once the world lists it
    }
    uint8_t GetCallbacks() const { return _callbacks; }

    // Runs the task's first step now; later steps resume each frame until it ends.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

private:
    friend class World;
    bool _enabled = true;
    bool _started = false;
    bool _startQueued = false;
    bool _inActiveList = false;
    uint8_t _callbacks = ALL_CALLBACKS;
    // Where it sits in the world's Update, FixedUpdate, LateUpdate lists.
    std::array<uint32_t, 3> _listIndex{};
};

inline Behaviour* Component::AsBehaviour() {
    return _isBehaviour ? static_cast<Behaviour*>(this) : nullptr;
}

namespace detail {
// A member that is not accessible from here counts as overridden, which is always safe.
template <class T>
consteval bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    else
        return true;
}
template <class T>
consteval bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
    else
        return true;
}
template <class T>
consteval bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    else
        return true;
}
} // namespace detail

template <class T>
constexpr uint8_t Behaviour::CallbacksOf() {
    return uint8_t((detail::OverridesUpdate<T>() ? UPDATE : 0) |
                   (detail::OverridesFixedUpdate<T>() ? FIXED_UPDATE : 0) |
                   (detail::OverridesLateUpdate<T>() ? LATE_UPDATE : 0));
}

} // namespace engine
