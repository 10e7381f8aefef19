/*
 * Owns the scenes, objects, services, tasks, timers and hooks of one running world and drives them
 * through a fixed order each frame. Tick advances time, then runs input, fixed steps, starts,
 * updates, tasks, timers, tweens, animation, late updates and rendering, and carries out queued
 * destroys near the end. Behaviours enter and leave the callback lists through Activate and
 * Deactivate, which leave holes that are closed at the end of the frame. User callbacks may
 * create, disable or destroy things at nearly any point, so loops here use indices, counts taken
 * beforehand or deferred changes. A callback that throws is reported and the frame goes on.
 */
#include "engine/core/world.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {
namespace {
// The world constructed or ticked last; Tick sets it again, so with several worlds callbacks see
// the one that is running them.
World* g_current = nullptr;

template <class F>
void Guarded(const char* what, const Object* owner, F&& call) {
    GuardedCall(what, owner, std::forward<F>(call));
}

const Object* OwnerOf(const Component* c) { return c->GetGameObject(); }

// The callback each of the world's lists is for, by ListIndex.
// The object of a listed behaviour whose callback threw; it may have destroyed itself first.
std::string ListedOwnerName(const Behaviour* b) {
    return b ? b->GetGameObject()->Name() : std::string("a destroyed object");
}

// Entry l goes with _lists[l] and with _listIndex[l] of a behaviour, so the order must match
// ListIndex. A behaviour with two of these flags stands in two lists.
constexpr uint8_t LIST_FLAGS[] = {Behaviour::UPDATE, Behaviour::FIXED_UPDATE,
                                  Behaviour::LATE_UPDATE};
} // namespace

// ---------------------------------------------------------------- construction

World::World(std::unique_ptr<Clock> clock)
    : _clock(std::move(clock)), _tasks(std::make_unique<TaskScheduler>()) {
    g_current = this;
    Log::WriteRepeats(); // errors once per cause are counted per world
}

World::~World() {
    // OnDisable and OnDestroy callbacks run below and must reach this world through Current(),
    // even if another one ticked last.
    g_current = this;
    _tearingDown = true;
    _tasks->Clear();
    while (!_scenes.empty()) DestroyScene(_scenes.back().get());
    // Services go last, newest first, so that components could still reach them above.
    while (!_services.empty()) {
        // The service is held in a local until its slot is cleared, so a lookup made from its
        // destructor finds null and not a half-destroyed service.
        std::unique_ptr<Service> last = std::move(_services.back());
        _services.pop_back();
        std::replace(_serviceBySlot.begin(), _serviceBySlot.end(), last.get(),
                     static_cast<Service*>(nullptr));
    }
    // If another world became current in the meantime, it stays so.
    if (g_current == this) g_current = nullptr;
    Log::WriteRepeats();
}

// The counter is shared by the whole process, so a slot number means the same service type or user
// in every world, while each world keeps its own table.
size_t World::NewServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::AddService(size_t slot, std::unique_ptr<Service> service) {
    // Slots may be filled in any order; the gaps stay null. Adding slot 5 to an empty table makes
    // six entries, five of them null.
    if (slot >= _serviceBySlot.size()) _serviceBySlot.resize(slot + 1, nullptr);
    _serviceBySlot[slot] = service.get();
    _services.push_back(std::move(service));
}

World& World::Current() {
    assert(g_current && "no engine world exists");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- frame

void World::Frame() { Tick(_clock->FrameDelta()); }

// The small slack absorbs rounding: sixty frames of 1/60 s may add up to just under 1, and without
// it RunSeconds(1) could run a 61st frame.
void World::RunSeconds(double seconds) {
    double end = _time.unscaledTime + seconds - 1e-9;
    while (_time.unscaledTime < end) Frame();
}

void World::Tick(double unscaledDt) {
    g_current = this;
    // The cap applies to scaled time alone. With the default limit of 1/3 s, a stall of 0.5 s at
    // time scale 2 moves game time by about 0.667 s but unscaled time by the full 0.5 s.
    float dt = float(std::min<double>(unscaledDt, _time.maximumDeltaTime));
    _time.unscaledDeltaTime = float(unscaledDt);
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += unscaledDt;
    ++_time.frameCount;

    FramePhaseClock clock(_phases);
    RunHooks(Phase::Input);
    clock.Lap(FramePhases::Input);
    FixedSteps();
    clock.Lap(FramePhases::Physics);
    // Pointer hooks come after the fixed steps, so they see the scene as this frame's steps left
    // it.
    RunHooks(Phase::Pointer);
    clock.Lap(FramePhases::Input);
    // Directly before the updates, so that a behaviour enabled earlier in this frame gets Start
    // and its first Update in the same frame. One enabled during Update waits for the next.
    RunStarts();

    RunCallbacks<&Behaviour::Update>(UPDATE_LIST, "Update");
    clock.Lap(FramePhases::Update);
    _tasks->ResumeAll();
    RunTimers();
    clock.Lap(FramePhases::Tasks);
    RunHooks(Phase::Tweens);
    clock.Lap(FramePhases::Tweens);
    RunHooks(Phase::Animation);
    clock.Lap(FramePhases::Animation);
    RunCallbacks<&Behaviour::LateUpdate>(LATE_LIST, "LateUpdate");
    clock.Lap(FramePhases::LateUpdate);
    RunHooks(Phase::Render);
    clock.Lap(FramePhases::Render);
    // After rendering, so an object passed to Destroy during the frame still exists for the phases
    // in between.
    ProcessDestroys();
    RunHooks(Phase::EndOfFrame);
    CompactLists();
    clock.Lap(FramePhases::Destroys);
}

// The callback of every listed, started behaviour in list order. The loop sits inside one try
// block (entered again after a throw, at the next behaviour) instead of guarding each call, and
// it fetches the objects a few places ahead: the behaviours are scattered over the heap, and
// waiting for each in turn was most of the frame.
template <void (Behaviour::*callback)()>
void World::RunCallbacks(ListIndex list, const char* what) {
    constexpr size_t AHEAD = 8;
    auto& items = _lists[list].items;
    const size_t count = items.size(); // behaviours enabled during the loop wait for the next frame
    size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                // Enabling during the loop may grow (move) the list: read it through `items`.
                if (i + AHEAD < count) {
                    const char* ahead = reinterpret_cast<const char*>(items[i + AHEAD]);
                    __builtin_prefetch(ahead);
                    // XX__builtin_prefetch(ahead + sizeof(Behaviour) - 1);
                }
                // A slot is null when its behaviour was disabled or destroyed since the last
                // compaction, possibly by a callback earlier in this very loop.
                Behaviour* b = items[i];
                if (b && b->_started && b->_enabled) (b->*callback)();
            }
        } catch (const std::exception& e) {
            // Here i still names the behaviour that threw. Its slot is read again because the
            // callback may have removed it, and the step past it keeps the loop from calling it
            // twice.
            Log::ErrorOnce("{} of '{}' failed: {}", what, ListedOwnerName(items[i]), e.what());
            ++i;
        } catch (...) {
            Log::ErrorOnce("{} of '{}' failed with an unknown exception", what,
                           ListedOwnerName(items[i]));
            ++i;
        }
    }
}

// Closes the holes Deactivate left and renumbers the rest: A, null, B becomes A, B, and B's index
// goes from 2 to 1. It must run outside RunCallbacks, whose position and count it would upset.
void World::CompactLists() {
    for (size_t l = 0; l < _lists.size(); ++l) {
        CallbackList& list = _lists[l];
        if (!list.holes) continue;
        std::erase(list.items, nullptr);
        for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->_listIndex[l] = uint32_t(i);
        list.holes = false;
    }
}

// Turns variable frame time into whole steps and carries the rest over. With steps of 0.02 s and
// frames of 0.0167 s, the first frame runs none; the second reaches 0.0333, runs one and keeps
// 0.0133. The frame time cap in Tick also bounds how many steps follow a stall, about 16 at the
// default settings.
void World::FixedSteps() {
    if (_time.timeScale <= 0) return;
    _fixedAccumulator += _time.deltaTime;
    // Read once, so a callback that changes the fixed delta affects the steps of the next frame.
    const double step = _time.fixedDeltaTime;
    // A little slack so that float deltas summing to a step count as one.
    while (_fixedAccumulator + 1e-6 >= step) {
        _fixedAccumulator -= step;
        _time.fixedTime += step;
        // Marks the step for code that asks for the delta time, which is the fixed one while this
        // is set.
        _time.inFixedStep = true;
        RunCallbacks<&Behaviour::FixedUpdate>(FIXED_LIST, "FixedUpdate");
        RunHooks(Phase::Physics);
        _time.inFixedStep = false;
    }
}

void World::RunStarts() {
    // The size is read on each pass because a Start may enable further behaviours; they are
    // appended and started in the same run.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Behaviour* b = _startQueue[i].Get();
        if (!b) continue;
        b->_startQueued = false;
        // One that is inactive at its turn leaves the queue without Start. As _startQueued is now
        // clear, Activate queues it again when it is next enabled.
        if (b->_started || !b->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not repeated and the behaviour still
        // receives its updates.
        b->_started = true;
        Guarded("Start", OwnerOf(b), [b] { b->Start(); });
    }
    _startQueue.clear();
}

World::HookId World::AddHook(Phase phase, std::function<void()> hook, int order) {
    HookId id = _nextHook++;
    Hook h{id, phase, order, std::move(hook)};
    // While hooks run the list stays as it is; the newcomer joins when they are done.
    if (_runningHooks)
        _pendingHooks.push_back(std::move(h));
    else
        InsertHook(std::move(h));
    return id;
}

// Keeps the hooks sorted by phase, then order. The upper bound puts a newcomer behind its equals,
// so hooks with the same phase and order run in the order they were added.
void World::InsertHook(Hook h) {
    auto at = std::upper_bound(_hooks.begin(), _hooks.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    _hooks.insert(at, std::move(h));
}

void World::RemoveHook(HookId id) {
    std::erase_if(_pendingHooks, [id](const Hook& h) { return h.id == id; });
    // Marking first keeps the list unmoved while RunHooks is walking it, and a hook that removes
    // itself keeps its function alive until it returns. A marked hook later in the same phase no
    // longer runs.
    for (auto& h : _hooks)
        if (h.id == id) h.removed = true;
    if (!_runningHooks) std::erase_if(_hooks, [](const Hook& h) { return h.removed; });
}

void World::RunHooks(Phase phase) {
    // A depth count and not a flag, since a hook may cause another RunHooks. Just the outermost
    // call applies the removals and additions, when no loop holds a reference into the list.
    ++_runningHooks;
    for (Hook& h : _hooks)
        if (h.phase == phase && !h.removed) Guarded("an engine hook", nullptr, h.fn);
    if (--_runningHooks > 0) return;
    std::erase_if(_hooks, [](const Hook& h) { return h.removed; });
    for (Hook& h : _pendingHooks) InsertHook(std::move(h));
    _pendingHooks.clear();
}

// ---------------------------------------------------------------- timers

TimerHandle World::StartTimer(float seconds, std::function<void()> callback, bool realtime) {
    uint64_t id = _nextTimer++;
    // The due time is on the clock chosen here: a scaled timer stands still at time scale 0, a
    // realtime one goes on.
    double now = realtime ? _time.unscaledTime : _time.time;
    _timers.push_back(Timer{id, now + seconds, realtime, std::move(callback)});
    return TimerHandle(id);
}

// Empties the callback and leaves the entry for RunTimers to erase, so that cancelling from inside
// a timer does not shift the list under its loop.
void World::CancelTimer(TimerHandle handle) {
    for (auto& t : _timers)
        if (t.id == handle.Id()) t.fn = nullptr;
}

bool World::IsTimerActive(TimerHandle handle) const {
    for (auto& t : _timers)
        if (t.id == handle.Id()) return static_cast<bool>(t.fn);
    return false;
}

void World::RunTimers() {
    // Timers started by a callback lie beyond this count and wait for the next frame, even with
    // zero seconds. One started in Update with zero seconds fires in the same frame.
    size_t count = _timers.size();
    for (size_t i = 0; i < count && i < _timers.size(); ++i) {
        Timer& t = _timers[i];
        if (!t.fn) continue;
        double now = t.realtime ? _time.unscaledTime : _time.time;
        if (now + 1e-9 < t.due) continue;
        // Moved out before the call because the callback may start a timer, which can move the
        // list and leave t dangling. The entry is emptied too, so the timer already counts as
        // inactive while its callback runs.
        auto fn = std::move(t.fn);
        t.fn = nullptr;
        Guarded("a timer", nullptr, fn);
    }
    std::erase_if(_timers, [](const Timer& t) { return !t.fn; });
}

void TimerHandle::Cancel() {
    // Id 0 stands for no timer. The handle acts on whichever world is current, not on a stored
    // one.
    if (_id && World::HasCurrent()) World::Current().CancelTimer(*this);
}

bool TimerHandle::IsActive() const {
    return _id && World::HasCurrent() && World::Current().IsTimerActive(*this);
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(std::string name, int buildIndex, std::string path) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex, std::move(path)));
    Scene* s = _scenes.back().get();
    s->SetLoaded(true);
    if (!_activeScene) _activeScene = s;
    return s;
}

Scene* World::DefaultScene() {
    if (!_activeScene) _activeScene = CreateScene("Scene");
    return _activeScene;
}

Scene* World::DontDestroyScene() {
    if (!_dontDestroyScene) {
        // CreateScene makes the new scene active when there is none, so the earlier choice is
        // remembered. The keep scene becomes active when nothing else was.
        Scene* keep = _activeScene;
        _dontDestroyScene = CreateScene("DontDestroyOnLoad");
        _activeScene = keep ? keep : _dontDestroyScene;
    }
    return _dontDestroyScene;
}

void World::DestroyScene(Scene* scene) {
    if (!scene) return;
    std::vector<GameObject*> all;
    for (GameObject* root : scene->_roots) CollectSubtree(*root, all);
    DeleteObjects(all);
    // Searched after the objects are gone, because their OnDestroy callbacks may have created
    // scenes and moved the entries.
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return;
    if (_dontDestroyScene == scene) _dontDestroyScene = nullptr;
    bool wasActive = _activeScene == scene;
    _scenes.erase(it);
    // The oldest remaining scene takes over, which may be the one for kept objects.
    if (wasActive) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
}

Scene* World::GetSceneByName(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* World::GetSceneByBuildIndex(int buildIndex) const {
    for (auto& s : _scenes)
        if (s->BuildIndex() == buildIndex) return s.get();
    return nullptr;
}

// Tries the first name as a scene, then as a root object in any scene, so a scene name wins over a
// root of the same name. Active state plays no part, and the first match in scene and root order
// is returned.
GameObject* World::FindObject(const std::string& path) const {
    std::string_view p = path;
    size_t slash = p.find('/');
    std::string_view head = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : p.substr(slash + 1);
    // A leading scene name is allowed: "Level1/Hero" finds Hero among Level1's roots.
    for (auto& s : _scenes) {
        // For "Level1/Hero/Sword" rest is "Hero/Sword", the root sought is Hero, and Find gets
        // "Sword". If that fails, the second pass looks for a root named Level1.
        if (s->Name() == head && !rest.empty()) {
            size_t s2 = rest.find('/');
            std::string_view rootName = rest.substr(0, s2);
            for (GameObject* r : s->_roots)
                if (r->Name() == rootName) {
                    if (s2 == std::string_view::npos) return r;
                    if (Transform* t = r->transform().Find(rest.substr(s2 + 1)))
                        return &t->gameObject();
                }
        }
    }
    for (auto& s : _scenes)
        for (GameObject* r : s->_roots) {
            if (r->Name() != head) continue;
            if (rest.empty()) return r;
            if (Transform* t = r->transform().Find(rest)) return &t->gameObject();
        }
    return nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent, Scene* scene,
                                bool deferLifecycle) {
    _objects.push_back(std::make_unique<GameObject>(std::move(name), *this));
    // A subtree never holds more than every object: the destroy list grows here, with the
    // objects, so that a destroy (a corpse sinking away) allocates nothing.
    if (_subtree.capacity() < _objects.capacity()) _subtree.reserve(_objects.capacity());
    GameObject* o = _objects.back().get();
    // The object's place in _objects, which lets DeleteObjects remove it without a search.
    o->_poolIndex = _objects.size() - 1;
    // Children made under an object still being built inherit the mark, so the whole tree waits
    // for ActivateTree.
    o->_constructing = deferLifecycle || (parent && parent->gameObject()._constructing);
    if (parent) {
        o->_scene = parent->gameObject()._scene;
        // Linked directly and not through SetParent: a new transform is dirty already and has no
        // old parent or scene to leave. The scene argument is not used when there is a parent.
        parent->_children.push_back(o->_transform);
        o->_transform->_parent = parent;
        o->UpdateActiveInHierarchy(parent->gameObject().ActiveInHierarchy());
    } else {
        o->_scene = scene ? scene : DefaultScene();
        o->_scene->_roots.push_back(o);
        o->UpdateActiveInHierarchy(true);
    }
    return o;
}

void World::ActivateTree(GameObject* root) {
    std::vector<GameObject*> all;
    CollectSubtree(*root, all);
    // Cleared over the whole subtree before the root is activated, so that a callback of one
    // object does not meet another still marked as under construction.
    for (GameObject* o : all) o->_constructing = false;
    GameObject* parent = root->Parent();
    root->UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
}

void World::AwakeComponent(Component& c) {
    if (c._awoken) return;
    // Set before the call, so that Awake runs at most once even if it throws or leads back here.
    c._awoken = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) Guarded("Awake", OwnerOf(b), [b] { b->Awake(); });
}

// Lists the behaviour and queues its Start before calling OnEnable, so an OnEnable that disables
// it again finds its slots to clear. OnEnable runs at once, while Start waits for RunStarts and
// comes once in a lifetime.
void World::Activate(Behaviour& b) {
    if (!b._inActiveList) {
        b._inActiveList = true;
        for (size_t l = 0; l < _lists.size(); ++l) {
            if (!(b._callbacks & LIST_FLAGS[l])) continue;
            b._listIndex[l] = uint32_t(_lists[l].items.size());
            _lists[l].items.push_back(&b);
        }
    }
    if (!b._started && !b._startQueued) {
        b._startQueued = true;
        _startQueue.emplace_back(&b);
    }
    Guarded("OnEnable", OwnerOf(&b), [&b] { b.OnEnable(); });
}

// Slots are set to null, not erased: a RunCallbacks loop may be inside the list, and erasing would
// shift the indices other behaviours have stored. Enabled again, the behaviour goes to the end of
// its lists.
void World::Deactivate(Behaviour& b) {
    if (b._inActiveList) {
        for (size_t l = 0; l < _lists.size(); ++l) {
            if (!(b._callbacks & LIST_FLAGS[l])) continue;
            _lists[l].items[b._listIndex[l]] = nullptr;
            _lists[l].holes = true;
        }
        b._inActiveList = false;
    }
    Guarded("OnDisable", OwnerOf(&b), [&b] { b.OnDisable(); });
}

void World::OnActiveChanged(GameObject& o, bool nowActive) {
    // Components may be added by callbacks: index, not iterators.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c._destroyed) continue;
        auto* b = dynamic_cast<Behaviour*>(&c);
        if (nowActive) {
            AwakeComponent(c);
            // Both conditions are read after Awake, which may have disabled the behaviour or
            // deactivated the object.
            if (b && b->_enabled && o._activeInHierarchy) Activate(*b);
        } else if (b) {
            // Tasks are stopped for disabled behaviours too. Deactivate itself stops none, so this
            // belongs to the object becoming inactive.
            _tasks->StopAll(*b);
            if (b->_enabled && b->_awoken) Deactivate(*b);
        }
        if (nowActive != o._activeInHierarchy) break; // a callback flipped it back
    }
}

void World::OnEnabledChanged(Behaviour& b) {
    GameObject& o = b.gameObject();
    // On an inactive object, or before Awake, the changed flag is enough: OnActiveChanged reads it
    // when the object becomes active.
    if (!o._activeInHierarchy || !b._awoken || b._destroyed) return;
    if (b._enabled)
        Activate(b);
    else
        Deactivate(b);
}

void World::OnComponentAdded(GameObject& o, Component& c) {
    // Awake is put off until the object first becomes active, when OnActiveChanged goes through
    // its components.
    if (!o._activeInHierarchy) return;
    AwakeComponent(c);
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b && b->_enabled && o._activeInHierarchy) Activate(*b);
}

void World::RemoveRoot(GameObject& o) {
    if (!o._scene) return;
    auto& roots = o._scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
}

void World::SetSceneRecursive(GameObject& o, Scene* scene) {
    o._scene = scene;
    for (Transform* c : o._transform->Children()) SetSceneRecursive(c->gameObject(), scene);
}

// Called by SetParent once the links are in place. Only objects without a parent stand in a
// scene's root list, so an old parent of null means leaving that list, and a new one of null means
// joining it.
void World::OnParentChanged(GameObject& o, Transform* oldParent) {
    Transform* parent = o._transform->Parent();
    if (!oldParent) RemoveRoot(o);
    if (parent) {
        SetSceneRecursive(o, parent->gameObject()._scene);
    } else {
        // An object that loses its parent stays in the scene it was in.
        Scene* scene = o._scene ? o._scene : DefaultScene();
        SetSceneRecursive(o, scene);
        scene->_roots.push_back(&o);
    }
    o.UpdateActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : true);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = &object->transform().Root()->gameObject();
    // The whole hierarchy moves, whichever object in it was passed. The root must leave its list
    // first, since RemoveRoot finds that list through the scene the next line replaces.
    RemoveRoot(*root);
    SetSceneRecursive(*root, DontDestroyScene());
    _dontDestroyScene->_roots.push_back(root);
}

// Puts parents before their children; DeleteObjects relies on this when it walks the list
// backwards.
void World::CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o._transform->Children()) CollectSubtree(c->gameObject(), out);
}

void World::Destroy(GameObject* object, float delay) {
    if (!object) return;
    // An immediate request is visible on the object at once although it lives until
    // ProcessDestroys. A delayed one leaves the mark unset, and its delay counts in scaled time.
    if (delay <= 0) object->_destroyRequested = true;
    QueueDestroy(PendingDestroy{Ref<Object>(object), object, nullptr, _time.time + delay});
}

void World::Destroy(Component* component, float delay) {
    // A Transform lives as long as its object and cannot be destroyed alone.
    if (!component || dynamic_cast<Transform*>(component)) return;
    QueueDestroy(PendingDestroy{Ref<Object>(component), nullptr, component, _time.time + delay});
}

void World::QueueDestroy(PendingDestroy destroy) {
    _destroyQueue.push_back(std::move(destroy));
    // The due list grows with the queue, so that carrying the destroys out allocates nothing.
    if (_due.capacity() < _destroyQueue.capacity()) _due.reserve(_destroyQueue.capacity());
}

void World::ProcessDestroys() {
    // Destroying may queue more destructions (OnDestroy callbacks): loop until none is due.
    bool any = true;
    std::vector<PendingDestroy>& due = _due;
    while (any) {
        any = false;
        due.clear();
        for (auto& d : _destroyQueue)
            if (d.dueTime <= _time.time + 1e-9) due.push_back(d);
        if (due.empty()) break;
        // The due entries are copied out and erased before any is carried out, because OnDestroy
        // may add to the queue. Time stands still here, so both tests pick the same entries.
        std::erase_if(_destroyQueue,
                      [&](const PendingDestroy& d) { return d.dueTime <= _time.time + 1e-9; });
        for (auto& d : due) {
            // The target may be gone already, for example when Destroy was called twice or an
            // ancestor earlier in the list took it along. A round of nothing but such entries ends
            // the loop.
            if (!d.target) continue;
            any = true;
            if (d.object)
                DestroyImmediate(d.object);
            else
                DestroyImmediate(d.component);
        }
    }
    due.clear();
}

// Expects a list in CollectSubtree order. In the first two passes all the objects still exist, so
// an OnDisable or OnDestroy can reach any other object of the list.
void World::DeleteObjects(std::vector<GameObject*>& all) {
    // Disable everything first, then OnDestroy, then free children before parents.
    for (GameObject* o : all) {
        o->_destroyRequested = true;
        for (auto& c : o->_components) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            _tasks->StopAll(*b);
            if (b->_inActiveList) Deactivate(*b);
        }
    }
    for (GameObject* o : all)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            // Ensures one OnDestroy per component, also when a callback leads to a second destroy.
            // Components that were not awoken get none.
            if (c._destroyed) continue;
            c._destroyed = true;
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (b && c._awoken) Guarded("OnDestroy", OwnerOf(b), [b] { b->OnDestroy(); });
        }
    if (all.empty()) return;
    // The first entry is the top of the collected tree, the one whose link from outside has to be
    // cut.
    GameObject* root = all.front();
    if (root->_transform->Parent())
        root->_transform->DetachFromParent();
    else
        RemoveRoot(*root);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        o->_transform->_children.clear();
        o->_transform->_parent = nullptr;
        // Free components newest first, the Transform last.
        while (o->_components.size() > 1) o->_components.pop_back();
        size_t at = o->_poolIndex;
        // Fills the gap with the last object: with five objects, removing index 1 moves the one at
        // 4 there and updates its _poolIndex. The order of _objects is therefore not the order of
        // creation.
        std::swap(_objects[at], _objects.back());
        _objects[at]->_poolIndex = at;
        _objects.pop_back();
    }
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // The world's list, taken for this call: a destroy from an OnDestroy within gets its own.
    std::vector<GameObject*> all = std::move(_subtree);
    all.clear();
    CollectSubtree(*object, all);
    DeleteObjects(all);
    all.clear();
    // Hands the storage back for the next destroy. If a nested call has left a larger list there,
    // that one is kept.
    if (all.capacity() > _subtree.capacity()) _subtree = std::move(all);
}

// Follows the order of a whole object: stop tasks, OnDisable, OnDestroy, then free.
void World::DestroyImmediate(Component* component) {
    if (!component || dynamic_cast<Transform*>(component)) return;
    GameObject& o = component->gameObject();
    auto* b = dynamic_cast<Behaviour*>(component);
    if (b) {
        _tasks->StopAll(*b);
        if (b->_inActiveList) Deactivate(*b);
    }
    if (!component->_destroyed) {
        component->_destroyed = true;
        if (b && component->_awoken) Guarded("OnDestroy", OwnerOf(b), [b] { b->OnDestroy(); });
    }
    // Looked up after the callbacks, which may have added or removed components and changed the
    // position.
    auto& list = o._components;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
    if (it != list.end()) list.erase(it);
}

} // namespace engine
