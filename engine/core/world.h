// World: owns every object and scene, runs the frame in its fixed order, and holds the engine
// services (physics, tweens, animators, renderer ...) that register hooks into that order.
//
// One frame: Input hooks; fixed steps (FixedUpdate, Physics hooks); Pointer hooks; pending
// Starts; Update; tasks and timers; Tweens hooks; Animation hooks; LateUpdate; Render hooks;
// end of frame (pending destructions, then EndOfFrame hooks such as the preferences commit).
#pragma once
#include "engine/core/frame_phases.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TaskScheduler;

enum class Phase { Input, Physics, Pointer, Tweens, Animation, Render, EndOfFrame };

// A piece of engine state that lives as long as its world (created on first use).
class Service {
public:
    virtual ~Service() = default;
};

class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(uint64_t id) : _id(id) {}
    void Cancel();
    bool IsActive() const;
    uint64_t Id() const { return _id; }

private:
    uint64_t _id = 0;
};

class World {
public:
    explicit World(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // ---- frame ----
    void Frame();                 // one frame with the clock's delta
    void Tick(double unscaledDt); // one frame of the given unscaled length
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void RunSeconds(double seconds); // frames with the clock's delta until `seconds` passed
    // Each frame adds the time of its parts to `phases` (null: no more); benchmarks read it.
    void SetFramePhases(FramePhases* phases) { _phases = phases; }
    TimeState& GetTime() { return _time; }
    Clock& GetClock() { return *_clock; }
    void SetClock(std::unique_ptr<Clock> clock) { _clock = std::move(clock); }

    using HookId = uint64_t;
    // `order` places the hook within its phase: the orders are in engine/core/hook_order.h.
    HookId AddHook(Phase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id);

    template <class T>
    T& GetService() {
        if (T* found = FindService<T>()) return *found;
        auto service = std::make_unique<T>(*this);
        T& ref = *service;
        AddService(ServiceSlot<T>(), std::move(service));
        return ref;
    }
    template <class T>
    T* FindService() {
        size_t slot = ServiceSlot<T>();
        return slot < _serviceBySlot.size() ? static_cast<T*>(_serviceBySlot[slot]) : nullptr;
    }

    // ---- objects ----
    // A new object under `parent` (or a root of `scene`, by default the active scene). With
    // deferLifecycle the object and its future children wait for ActivateTree (loaders use it
    // so that Awake sees every field and reference set).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr, Scene* scene = nullptr,
                             bool deferLifecycle = false);
    void ActivateTree(GameObject* root);
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    // Every live object whose path from its scene root matches, e.g. "Level/Hero/RightHand".
    GameObject* FindObject(const std::string& path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& s : _scenes)
            for (GameObject* r : s->RootObjects())
                if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& s : _scenes)
            for (GameObject* r : s->RootObjects()) r->GetComponentsInChildren(out, includeInactive);
        return out;
    }
    size_t ObjectCount() const { return _objects.size(); }

    // ---- scenes ----
    Scene* CreateScene(std::string name, int buildIndex = -1, std::string path = {});
    void DestroyScene(Scene* scene); // destroys its objects now
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    size_t SceneCount() const { return _scenes.size(); }
    Scene* GetSceneAt(size_t index) const { return _scenes.at(index).get(); }
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* DontDestroyScene();                                        // created on first use
    Scene* FindDontDestroyScene() const { return _dontDestroyScene; } // null until then

    // ---- tasks and timers ----
    TaskScheduler& Tasks() { return *_tasks; }
    TimerHandle StartTimer(float seconds, std::function<void()> callback, bool realtime = false);
    void CancelTimer(TimerHandle handle);
    bool IsTimerActive(TimerHandle handle) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    struct Hook {
        HookId id;
        Phase phase;
        int order;
        std::function<void()> fn;
        bool removed = false; // taken out once no hook is running
    };
    struct PendingDestroy {
        Ref<Object> target;
        GameObject* object; // valid while target is
        Component* component;
        double dueTime;
    };
    struct Timer {
        uint64_t id;
        double due;
        bool realtime;
        std::function<void()> fn;
    };

    void RunHooks(Phase phase);
    void FixedSteps();
    void RunStarts();
    void RunTimers();
    void ProcessDestroys();
    void QueueDestroy(PendingDestroy destroy);

    void Activate(Behaviour& b);
    void Deactivate(Behaviour& b);
    void AwakeComponent(Component& c);
    void OnActiveChanged(GameObject& o, bool nowActive);
    void OnEnabledChanged(Behaviour& b);
    void OnComponentAdded(GameObject& o, Component& c);
    void OnParentChanged(GameObject& o, Transform* oldParent);
    void SetSceneRecursive(GameObject& o, Scene* scene);
    void RemoveRoot(GameObject& o);
    void CollectSubtree(GameObject& o, std::vector<GameObject*>& out);
    void DeleteObjects(std::vector<GameObject*>& subtreeRootFirst);
    Scene* DefaultScene();

    std::unique_ptr<Clock> _clock;
    FramePhases* _phases = nullptr;
    TimeState _time;
    double _fixedAccumulator = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _dontDestroyScene = nullptr;
    // Enabled behaviours on active objects that have the callback, in activation order; removed
    // ones leave a hole until the end of the frame.
    struct CallbackList {
        std::vector<Behaviour*> items;
        bool holes = false;
    };
    enum ListIndex { UPDATE_LIST, FIXED_LIST, LATE_LIST };
    template <void (Behaviour::*callback)()>
    void RunCallbacks(ListIndex list, const char* what);
    void CompactLists();
    std::array<CallbackList, 3> _lists;
    std::vector<Ref<Behaviour>> _startQueue;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<PendingDestroy> _due;  // the destroys of this frame, kept for the next frames
    std::vector<GameObject*> _subtree; // the objects a destroy deletes, kept for the next one
    void InsertHook(Hook h);
    std::vector<Hook> _hooks;        // by phase, then order
    std::vector<Hook> _pendingHooks; // added while hooks were running
    int _runningHooks = 0;
    HookId _nextHook = 1;
    std::vector<Timer> _timers;
    uint64_t _nextTimer = 1;
    std::unique_ptr<TaskScheduler> _tasks;
    // Services are found by a number per type (no map, no type name compares: they are looked
    // up many times a frame) and destroyed newest first.
    static size_t NewServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NewServiceSlot();
        return slot;
    }
    void AddService(size_t slot, std::unique_ptr<Service> service);
    std::vector<Service*> _serviceBySlot;
    std::vector<std::unique_ptr<Service>> _services; // in the order they were made
    bool _tearingDown = false;
};

// Shorthands for the current world.
inline void Destroy(GameObject* object, float delay = 0) {
    World::Current().Destroy(object, delay);
}
inline void Destroy(Component* component, float delay = 0) {
    World::Current().Destroy(component, delay);
}

} // namespace engine
