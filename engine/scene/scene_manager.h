// SceneManager (a world service): the build list, loading scenes by name or build index over
// frames (additive, or replacing every scene but the objects kept with DontDestroyOnLoad) with
// progress and a done flag, unloading over frames, and synchronous loads for tests and tools.
// Requests run one after another in the order they were made, one step per frame at the end of
// the frame: read the file (progress 0.5), then build, wake up and finish (progress 1, done).
#pragma once
#include "engine/core/world.h"
#include "engine/reflect/json.h"
#include "engine/scene/build_list.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // Done, but the scene could not be loaded (the error was logged).
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    std::string _error;
    std::string _sceneName;
};

class SceneManager : public Service {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;
    // The current world's.
    static SceneManager& Get();

    // content/build.json, read on first use (an unreadable list is logged and empty).
    const std::vector<BuildScene>& BuildScenes();
    int BuildIndexOf(const std::string& name);

    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects when its turn comes.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    // At once; nullptr (logged) on failure, the loaded scenes unchanged.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // A scene file that need not be in the build list.
    Scene* LoadSceneFile(const std::string& path, const std::string& name,
                         LoadSceneMode mode = LoadSceneMode::Additive);

    bool IsBusy() const { return !_queue.empty(); }

private:
    struct Request {
        std::shared_ptr<AsyncOperation> op;
        bool unload = false;
        Scene* scene = nullptr; // to unload
        BuildScene entry;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<reflect::Json> parsed; // the file, once read
    };

    std::shared_ptr<AsyncOperation> Enqueue(Request request);
    std::shared_ptr<AsyncOperation> Failed(const std::string& sceneName, const std::string& error);
    bool Resolve(const std::string& name, int index, BuildScene& entry, int& buildIndex,
                 std::string& error);
    void Advance();
    bool Step(Request& request); // true when the request is finished
    static void Finish(AsyncOperation& op, const std::string& error);
    // Builds, replaces the other scenes when single, wakes the new scene up.
    Scene* Open(const reflect::Json& root, const BuildScene& entry, int buildIndex,
                LoadSceneMode mode, std::string& error);
    bool HasScene(const Scene* scene) const;

    World& _world;
    World::HookId _hook = 0;
    std::deque<Request> _queue;
    bool _buildListRead = false;
    std::vector<BuildScene> _buildScenes;
};

} // namespace engine
