#include "engine/watch/content_watcher.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/console/console.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::vector<ContentWatcher::Listener>& Listeners() {
    static std::vector<ContentWatcher::Listener> listeners;
    return listeners;
}

// Sounds and images are not reflected fields: their decoded content moves over.
[[maybe_unused]] const bool adoptersRegistered = [] {
    Assets::RegisterAdopter(typeid(AudioClip), [](Asset& served, Asset& fresh) {
        static_cast<AudioClip&>(served).AdoptContent(static_cast<AudioClip&>(fresh));
    });
    Assets::RegisterAdopter(typeid(Texture), [](Asset& served, Asset& fresh) {
        static_cast<Texture&>(served).SetImage(static_cast<Texture&>(fresh).GetImage());
    });
    return true;
}();

bool IsSceneFile(const std::string& path) {
    return path.starts_with("scenes/") && path.ends_with(".json");
}

void NoteDeleted(const std::string& path) {
    Console::Note(LogLevel::Error, fmt::format("content reload: {} was deleted; the game keeps the "
                                               "last good version until it is back",
                                               path));
}

void NoteKeptOut(const std::string& error) {
    Console::Note(LogLevel::Error,
                  fmt::format("content reload: {}; the game keeps the last good version", error));
}

} // namespace

ContentWatcher::ContentWatcher(World& world) : _world(world) {
    _files = Scan();
    // The scenes as the game found them are their last good versions until an edit builds.
    for (const auto& [path, stamp] : _files) {
        reflect::Json root;
        std::string error;
        if (IsSceneFile(path) && SceneFile::Parse(path, root, error))
            _goodScenes[path] = std::move(root);
    }
    _hook = world.AddHook(Phase::EndOfFrame, [this] {
        double now = _world.GetTime().unscaledTime;
        if (now + 1e-9 < _nextPoll) return;
        _nextPoll = now + POLL_SECONDS;
        Poll();
    });
}

ContentWatcher::~ContentWatcher() { _world.RemoveHook(_hook); }

void ContentWatcher::AddListener(Listener listener) { Listeners().push_back(std::move(listener)); }

std::map<std::string, ContentWatcher::Stamp> ContentWatcher::Scan() const {
    std::map<std::string, Stamp> files;
    const std::filesystem::path& root = Content::Root();
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        Stamp stamp{it->last_write_time(fileError), it->file_size(fileError)};
        if (!fileError) files[it->path().lexically_relative(root).generic_string()] = stamp;
    }
    return files;
}

void ContentWatcher::Poll() {
    std::map<std::string, Stamp> now = Scan();
    std::vector<std::pair<std::string, bool>> changes; // path, exists
    for (const auto& [path, stamp] : now)
        if (auto it = _files.find(path); it == _files.end() || !(it->second == stamp))
            changes.emplace_back(path, true);
    for (const auto& [path, stamp] : _files)
        if (!now.count(path)) changes.emplace_back(path, false);
    _files = std::move(now);
    for (const auto& [path, exists] : changes) Apply(path, exists);
}

// True when the path is loaded and now holds its new content.
bool ContentWatcher::Reload(const std::string& path) {
    std::string error;
    switch (_world.GetService<AssetCache>().Reload(path, error)) {
    case AssetCache::ReloadResult::Reloaded:
        if (auto* clip = dynamic_cast<AudioClip*>(Assets::Load<Asset>(path)))
            RestartSourcesOf(*clip);
        Console::Note(LogLevel::Info, fmt::format("content reload: {} applied", path));
        return true;
    case AssetCache::ReloadResult::Failed: NoteKeptOut(error); return false;
    case AssetCache::ReloadResult::NotLoaded: break; // read fresh when first needed
    }
    return true;
}

// A playing voice holds the old samples or stream: the sources playing the clip start it again.
void ContentWatcher::RestartSourcesOf(const AudioClip& clip) {
    for (AudioSource* source : _world.FindObjectsOfType<AudioSource>())
        if (source->Clip() == &clip) source->RestartClip();
}

// A variant is built from its base when it is read: the loaded templates that name `base` are
// read again (and theirs in turn).
void ContentWatcher::ReloadVariantsOf(const std::string& base, std::set<std::string>& done) {
    AssetCache& cache = _world.GetService<AssetCache>();
    for (const std::string& path : cache.LoadedPaths()) {
        if (done.count(path) || !dynamic_cast<Template*>(Assets::Load<Asset>(path))) continue;
        std::string text, error;
        if (!Content::ReadText(path, text, error) ||
            text.find('"' + base + '"') == std::string::npos)
            continue;
        done.insert(path);
        if (Reload(path)) ReloadVariantsOf(path, done);
    }
}

// A scene that builds is applied (and released when it was held); one that does not, or is gone,
// is held at its last good version.
bool ContentWatcher::ApplyScene(const std::string& path, bool exists) {
    reflect::Json root;
    std::string error;
    if (exists && SceneFile::Check(_world, path, root, error)) {
        SceneFile::Release(path);
        _goodScenes[path] = std::move(root);
        Console::Note(LogLevel::Info, fmt::format("content reload: {} applied", path));
        return true;
    }
    if (exists)
        NoteKeptOut(error);
    else
        NoteDeleted(path);
    if (auto good = _goodScenes.find(path); good != _goodScenes.end())
        SceneFile::Hold(path, good->second);
    return false;
}

void ContentWatcher::Apply(const std::string& path, bool exists) {
    AssetCache& cache = _world.GetService<AssetCache>();
    bool ok = exists;
    if (IsSceneFile(path)) {
        ok = ApplyScene(path, exists);
    } else if (!exists) {
        if (cache.IsLoaded(path)) NoteDeleted(path);
    } else if (cache.IsLoaded(path)) {
        ok = Reload(path);
        std::set<std::string> done{path};
        if (ok && dynamic_cast<Template*>(Assets::Load<Asset>(path))) ReloadVariantsOf(path, done);
    }
    for (const Listener& listener : Listeners()) listener(path, ok);
}

} // namespace engine
