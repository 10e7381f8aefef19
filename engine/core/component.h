// Component: the base of everything attached to a GameObject. Behaviour: a component with an
// enabled flag and the lifecycle, physics and pointer callbacks the frame loop calls.
#pragma once
#include "engine/core/object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;
class Task;
class Collider;
struct Collision;

class Component : public Object {
public:
    GameObject* GetGameObject() const { return _gameObject; }
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    // The type's content name, e.g. "Rigidbody".
    std::string_view TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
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
    size_t _activeIndex = 0;
};

} // namespace engine
