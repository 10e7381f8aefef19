// Assets: content files loaded once by content-relative path and cached per world.
//   Assets::Load<WeaponConfig>("Resources/Configs/WeaponConfig.json")
// JSON files carry "$type" (a registered Asset type) and its fields; JSON without "$type" is a
// template (an object tree, built by engine/scene). Other extensions go to the loader that a
// module registered for them (audio: .wav .ogg, render: .png ...). A failure is logged once with
// the file, the JSON location and what was expected, and gives nullptr.
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Template;

// Loads the file at a content-relative path; on failure returns nullptr with the reason.
using AssetLoader =
    std::function<std::shared_ptr<Asset>(const std::string& path, std::string& error)>;
// Builds a template from its parsed file.
using TemplateBuilder = std::function<std::shared_ptr<Template>(
    const std::string& path, const reflect::Json& root, World& world, std::string& error)>;

class Assets {
public:
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path, reflect::Registry::Get<T>()));
    }
    // Logs the error.
    static Asset* Load(const std::string& path, const reflect::TypeInfo& type);
    // Hands the error back instead.
    static Asset* Load(const std::string& path, const reflect::TypeInfo& type, std::string& error);

    // `extension` with its dot, e.g. ".wav" (case does not matter).
    static void RegisterLoader(std::string extension, AssetLoader loader);
    static bool HasLoader(const std::string& extension);
    static void SetTemplateBuilder(TemplateBuilder builder);

    // Moves the content of a freshly read asset into the one already served (live reload), for
    // types whose content is not reflected fields (sounds, images).
    using Adopter = std::function<void(Asset& served, Asset& fresh)>;
    static void RegisterAdopter(std::type_index type, Adopter adopter);
};

// The per-world cache behind Assets.
class AssetCache : public Service {
public:
    explicit AssetCache(World& world) : _world(world) {}

    Asset* Load(const std::string& path, const reflect::TypeInfo& type, std::string& error);
    // An asset made in code, served under `path` from now on.
    void Add(const std::string& path, std::shared_ptr<Asset> asset);
    // Drops every asset: later loads read the files again.
    void Clear();
    size_t Count() const { return _assets.size(); }
    bool IsLoaded(const std::string& path) const;
    std::vector<std::string> LoadedPaths() const;

    // Reads a loaded asset's file again (asset_reload.cpp). What was served keeps its address,
    // so every holder sees the new content: a record gets the new fields, a type with an adopter
    // its new content; a template is replaced, and clones of the old one come from the new one
    // from now on. A file that no longer reads leaves the asset as it was (`error` says why).
    enum class ReloadResult { NotLoaded, Reloaded, Failed };
    ReloadResult Reload(const std::string& path, std::string& error);
    // The root to clone for `original`: the newest template's root when `original` is the root
    // of a template that was reloaded, else `original` itself.
    const GameObject* NewestRoot(const GameObject* original) const;

private:
    std::shared_ptr<Asset> LoadFile(const std::string& path, std::string& error);
    std::shared_ptr<Asset> LoadJson(const std::string& path, std::string& error);

    World& _world;
    std::unordered_map<std::string, std::shared_ptr<Asset>> _assets;
    std::unordered_set<std::string> _loading; // templates being built, to stop cycles
    // Templates replaced by a reload stay alive (content still refers to their roots), and
    // their roots lead to the newest template's root.
    std::vector<std::shared_ptr<Asset>> _retired;
    std::unordered_map<const GameObject*, const GameObject*> _newerRoot;
};

} // namespace engine
