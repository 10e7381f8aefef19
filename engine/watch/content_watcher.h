// ContentWatcher: watches the content folder of a running game (--watch) and applies what
// changed. It polls the files' modification times and sizes every POLL_SECONDS of running time:
// a few hundred stat calls, a fraction of a millisecond, with no thread and the same on every
// platform (a kernel notification would need a thread or a descriptor per folder, and folders
// made later would be missed).
//
// A changed file that is loaded is read again in place (AssetCache::Reload): the next hit uses
// a weapon's new damage, the next clone of a template (and of its variants) its new tree, sounds
// and images their new content; a playing clip (streamed music too) starts again where it was,
// from the new file. Listeners hear every changed path afterwards (the game reloads the
// level when its scene file changed). A file that does not read, or was deleted, is reported with
// its located error in the log and the console overlay; the game keeps the last good version, and
// the next good save applies.
//
// Scene files (scenes/*.json) are read whenever a scene loads, so they are checked when they
// change: parsed and built into a scene thrown away at once. One that does not build is held at
// its last good version (SceneFile::Hold), which later loads read until the file is good again.
#pragma once
#include "engine/core/world.h"
#include "engine/reflect/json.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class ContentWatcher final : public Service {
public:
    static constexpr double POLL_SECONDS = 0.25;

    explicit ContentWatcher(World& world);
    ~ContentWatcher() override;
    static ContentWatcher& Of(World& world) { return world.GetService<ContentWatcher>(); }

    // Compares the folder with what it was at the previous poll and applies the changes (the
    // world's hook calls it every POLL_SECONDS).
    void Poll();

    // Heard for each changed content-relative path once it is applied; `ok` is false when the
    // file is broken or gone.
    using Listener = std::function<void(const std::string& path, bool ok)>;
    static void AddListener(Listener listener);

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        uintmax_t size;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan() const;
    void Apply(const std::string& path, bool exists);
    bool ApplyScene(const std::string& path, bool exists);
    bool Reload(const std::string& path);
    void RestartSourcesOf(const AudioClip& clip);
    void ReloadVariantsOf(const std::string& base, std::set<std::string>& done);

    World& _world;
    World::HookId _hook = 0;
    double _nextPoll = 0;
    std::map<std::string, Stamp> _files;
    std::map<std::string, reflect::Json> _goodScenes; // the last version of each that built
};

} // namespace engine
