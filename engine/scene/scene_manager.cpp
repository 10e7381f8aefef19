/*
 * Loads and unloads scenes, at once or through a queue. The async calls resolve their target
 * immediately and queue a Request, which the end-of-frame hook works off in order through Advance
 * and Step. The synchronous calls skip the queue and finish before they return. Both kinds of load
 * end in Open, which builds the new scene, clears the old ones for a Single load and then
 * activates it.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/hook_order.h"
#include "engine/core/log.h"
#include "engine/scene/scene_file.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Single loads spare the scene where the world keeps its DontDestroyOnLoad objects.
bool IsKeptScene(const World& world, const Scene& scene) {
    return world.FindDontDestroyScene() == &scene;
}
} // namespace

SceneManager::SceneManager(World& world) : _world(world) {
    // The callback captures `this`, so the destructor must remove the hook before the manager is
    // gone.
    _hook = _world.AddHook(
        Phase::EndOfFrame, [this] { Advance(); }, hook_order::SCENE_LOADS);
}

SceneManager::~SceneManager() { _world.RemoveHook(_hook); }

SceneManager& SceneManager::Get() { return World::Current().GetService<SceneManager>(); }

// ---------------------------------------------------------------- build list

const std::vector<BuildScene>& SceneManager::BuildScenes() {
    if (!_buildListRead) {
        // Set before loading, so a broken list is tried and logged once rather than on every call.
        _buildListRead = true;
        std::string error;
        if (!BuildList::Load(_buildScenes, error)) Log::Error("{}", error);
    }
    return _buildScenes;
}

int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& scenes = BuildScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return int(i);
    return -1;
}

// A non-empty name decides and the index is ignored; an empty name selects by index. An unknown
// name becomes -1 and fails the same range check as a bad index. The entry is copied out, so a
// queued request holds its own.
bool SceneManager::Resolve(const std::string& name, int index, BuildScene& entry, int& buildIndex,
                           std::string& error) {
    const auto& scenes = BuildScenes();
    buildIndex = name.empty() ? index : BuildIndexOf(name);
    if (buildIndex < 0 || buildIndex >= int(scenes.size())) {
        error = name.empty() ? "no scene with build index " + std::to_string(index) + " in " +
                                   BuildList::kPath
                             : "no scene '" + name + "' in " + BuildList::kPath;
        return false;
    }
    entry = scenes[size_t(buildIndex)];
    return true;
}

// ---------------------------------------------------------------- requests

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    Request r;
    std::string error;
    // Resolved at the time of the call, so an unknown scene comes back as a finished, failed
    // operation and never enters the queue.
    if (!Resolve(name, -1, r.entry, r.buildIndex, error)) return Failed(name, error);
    r.mode = mode;
    return Enqueue(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    Request r;
    std::string error;
    if (!Resolve({}, buildIndex, r.entry, r.buildIndex, error)) return Failed({}, error);
    r.mode = mode;
    return Enqueue(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    // HasScene compares addresses without following the pointer, so it has to come before
    // scene->Name().
    if (!scene || !HasScene(scene)) return Failed({}, "UnloadSceneAsync: the scene is not loaded");
    Request r;
    r.unload = true;
    r.scene = scene;
    r.entry.name = scene->Name();
    return Enqueue(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* scene = _world.GetSceneByName(name);
    if (!scene) return Failed(name, "UnloadSceneAsync: no loaded scene '" + name + "'");
    return UnloadSceneAsync(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::Enqueue(Request request) {
    request.op = std::make_shared<AsyncOperation>();
    request.op->_sceneName = request.entry.name;
    // Copied before the request is moved into the queue. The caller and the queue then share one
    // operation, which Step updates.
    auto op = request.op;
    _queue.push_back(std::move(request));
    return op;
}

// Gives callers an operation that is already done, so they can wait on the result in the same way
// as for a queued one.
std::shared_ptr<AsyncOperation> SceneManager::Failed(const std::string& sceneName,
                                                     const std::string& error) {
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneName = sceneName;
    Finish(*op, error);
    return op;
}

// An empty error means success. Progress reaches 1 and done is set on failure too, so the error is
// what tells the two apart.
void SceneManager::Finish(AsyncOperation& op, const std::string& error) {
    if (!error.empty()) Log::Error("{}", error);
    op._error = error;
    op._progress = 1;
    op._done = true;
}

void SceneManager::Advance() {
    // One step of the oldest request per frame.
    if (_queue.empty()) return;
    // The request leaves the queue after its last step, so requests made while it runs, for
    // example from an Awake, line up behind it.
    if (Step(_queue.front())) _queue.pop_front();
}

// Returns true when the request is finished. A load takes two frames: the first call parses, sets
// progress to 0.5 and returns false; the second opens the scene and returns true. A parse error
// ends it in the first, and an unload needs only one.
bool SceneManager::Step(Request& r) {
    std::string error;
    if (r.unload) {
        // Checked again because the scene may have gone since the request was queued, for example
        // through a Single load ahead of it. The unload then still counts as a success.
        if (HasScene(r.scene)) _world.DestroyScene(r.scene);
        Finish(*r.op, {});
        return true;
    }
    if (!r.parsed) {
        // A non-null `parsed` also marks the first step as done.
        r.parsed = std::make_shared<reflect::Json>();
        if (!SceneFile::Parse(r.entry.path, *r.parsed, error)) {
            Finish(*r.op, error);
            return true;
        }
        r.op->_progress = 0.5f;
        return false;
    }
    // The returned scene is not needed: `error` is still empty if the load worked, and Finish
    // reads the outcome from it.
    Open(*r.parsed, r.entry, r.buildIndex, r.mode, error);
    Finish(*r.op, error);
    return true;
}

// ---------------------------------------------------------------- synchronous

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    BuildScene entry;
    int index = -1;
    std::string error;
    if (!Resolve(name, -1, entry, index, error)) {
        Log::Error("{}", error);
        return nullptr;
    }
    reflect::Json root;
    // Runs on the spot, ahead of any requests still waiting in the queue.
    Scene* scene =
        SceneFile::Parse(entry.path, root, error) ? Open(root, entry, index, mode, error) : nullptr;
    if (!scene) Log::Error("{}", error);
    return scene;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const auto& scenes = BuildScenes();
    if (buildIndex < 0 || buildIndex >= int(scenes.size())) {
        Log::Error("no scene with build index {} in {}", buildIndex, BuildList::kPath);
        return nullptr;
    }
    return LoadScene(scenes[size_t(buildIndex)].name, mode);
}

// Opens a scene by path without consulting the build list, so its build index is -1.
Scene* SceneManager::LoadSceneFile(const std::string& path, const std::string& name,
                                   LoadSceneMode mode) {
    std::string error;
    reflect::Json root;
    Scene* scene = SceneFile::Parse(path, root, error)
                       ? Open(root, BuildScene{name, path}, -1, mode, error)
                       : nullptr;
    if (!scene) Log::Error("{}", error);
    return scene;
}

Scene* SceneManager::Open(const reflect::Json& root, const BuildScene& entry, int buildIndex,
                          LoadSceneMode mode, std::string& error) {
    // Built before anything is replaced, so that bad content leaves the loaded scenes as they were.
    Scene* scene = SceneFile::Build(_world, root, entry.path, entry.name, buildIndex, error);
    if (!scene) return nullptr;
    if (mode == LoadSceneMode::Single) {
        // Collected first, because destroying scenes while walking them by index would shift the
        // ones still to be visited.
        std::vector<Scene*> others;
        for (size_t i = 0; i < _world.SceneCount(); ++i) {
            Scene* s = _world.GetSceneAt(i);
            if (s != scene && !IsKeptScene(_world, *s)) others.push_back(s);
        }
        for (Scene* s : others) _world.DestroyScene(s);
        // Set before activation, so that parentless objects instantiated in Awake land in the new
        // scene. An Additive load leaves the active scene as it is.
        _world.SetActiveScene(scene);
    }
    SceneFile::Activate(_world, *scene);
    return scene;
}

bool SceneManager::HasScene(const Scene* scene) const {
    for (size_t i = 0; i < _world.SceneCount(); ++i)
        if (_world.GetSceneAt(i) == scene) return true;
    return false;
}

} // namespace engine
