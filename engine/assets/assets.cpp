/*
 * Loads assets by content path, keeps one shared object per normalised path and resolves the asset
 * references met while reading content. Assets::Load asks the current world's AssetCache, which
 * returns the cached object or calls LoadFile, where the extension selects JSON or a registered
 * loader. A JSON object without "$type" goes to the template builder; one with it is created and
 * filled through reflection. Reading fields can re-enter the cache through LoadReferenced, so both
 * JSON routes have to cope with assets that refer to each other.
 */
#include "engine/assets/assets.h"

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/type_name.h"
#include "engine/reflect/codec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {
namespace {

// Built on first use, so loaders can be registered from static initialisers whatever order the
// files start in.
std::map<std::string, AssetLoader>& Loaders() {
    static std::map<std::string, AssetLoader> loaders;
    return loaders;
}

TemplateBuilder& Builder() {
    static TemplateBuilder builder;
    return builder;
}

// Keeps the dot and lowers the case: "Crate.PNG" gives ".png", and a path without an extension
// gives an empty string.
std::string Extension(const std::string& path) {
    return ToLower(std::filesystem::path(path).extension().string());
}

// Asset references in content resolve through the current world's cache.
Object* LoadReferenced(const std::string& path, reflect::AssetKind kind, std::string& error) {
    AssetCache& cache = World::Current().GetService<AssetCache>();
    // A reference of this kind wants the game object, so it gets the template's root and not the
    // Template that owns it. The cast relies on Load having checked the type.
    if (kind == reflect::AssetKind::Object) {
        auto* templ =
            static_cast<Template*>(cache.Load(path, reflect::Registry::Get<Template>(), error));
        if (templ && !templ->Root())
            error = path + ": the template is still being built (it refers to itself)";
        return templ ? templ->Root() : nullptr;
    }
    return cache.Load(path, reflect::Registry::Get<Asset>(), error);
}

// The reverse of LoadReferenced, used when a reference is turned back into text. An object that is
// not an asset has no path and gives its name.
std::string PathOf(const Object& object) {
    auto* asset = dynamic_cast<const Asset*>(&object);
    return asset ? asset->Path() : object.Name();
}

// Runs during static initialisation for its side effect alone; the variable exists only to trigger
// the call.
[[maybe_unused]] const bool hooksInstalled = [] {
    reflect::SetAssetHooks({&LoadReferenced, &PathOf});
    return true;
}();

} // namespace

// ---------------------------------------------------------------- Assets

Asset* Assets::Load(const std::string& path, const reflect::TypeInfo& type) {
    std::string error;
    Asset* asset = Load(path, type, error);
    if (!asset) Log::ErrorOnce("{}", error); // asked for again each frame, it is still one fault
    return asset;
}

Asset* Assets::Load(const std::string& path, const reflect::TypeInfo& type, std::string& error) {
    return World::Current().GetService<AssetCache>().Load(path, type, error);
}

// The extension must include the dot, as Extension returns it. A second loader for the same
// extension replaces the first, and one for ".json" is not reached because LoadFile handles that
// case earlier.
void Assets::RegisterLoader(std::string extension, AssetLoader loader) {
    Loaders()[ToLower(std::move(extension))] = std::move(loader);
}

bool Assets::HasLoader(const std::string& extension) {
    return Loaders().count(ToLower(extension)) > 0;
}

void Assets::SetTemplateBuilder(TemplateBuilder builder) { Builder() = std::move(builder); }

// ---------------------------------------------------------------- AssetCache

Asset* AssetCache::Load(const std::string& path, const reflect::TypeInfo& type,
                        std::string& error) {
    // Normalised so that different spellings of one path share an entry and the file loads once.
    std::string key = Content::Normalize(path);
    Asset* asset = nullptr;
    if (auto it = _assets.find(key); it != _assets.end()) {
        asset = it->second.get();
    } else {
        std::shared_ptr<Asset> loaded = LoadFile(key, error);
        // Failures are not cached, so the next request tries the file again.
        if (!loaded) return nullptr;
        // JSON assets with a "$type" already have their path here; results of a loader or the
        // template builder may not.
        if (loaded->Path().empty()) loaded->SetPath(key);
        // Taken before the move below leaves loaded empty.
        asset = loaded.get();
        _assets[key] = std::move(loaded);
    }
    // Applies to cached assets as well. A mismatch fails only this request: the asset stays cached
    // for callers that ask for its real type.
    if (!type.FromObject(asset)) {
        error = key + ": holds a " + std::string(TypeNameOf(typeid(*asset))) + ", expected a " +
                type.Name();
        return nullptr;
    }
    return asset;
}

// The asset must not be null. An entry already at this path is replaced, and raw pointers that
// Load gave out for it dangle unless something else owns the object.
void AssetCache::Add(const std::string& path, std::shared_ptr<Asset> asset) {
    std::string key = Content::Normalize(path);
    if (asset->Path().empty()) asset->SetPath(key);
    _assets[key] = std::move(asset);
}

// Ends the cache's ownership of the assets and of the retired templates, so pointers from Load or
// NewestRoot must not be used afterwards unless the objects are owned elsewhere.
void AssetCache::Clear() {
    _assets.clear();
    _newerRoot.clear();
    _retired.clear();
}

std::vector<std::string> AssetCache::LoadedPaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, asset] : _assets) paths.push_back(path);
    return paths;
}

bool AssetCache::IsLoaded(const std::string& path) const {
    return _assets.count(Content::Normalize(path)) > 0;
}

// Returns the asset without leaving it in the cache. Load stores the result itself, while Reload
// needs a separate copy to compare with the one being served.
std::shared_ptr<Asset> AssetCache::LoadFile(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "an empty asset path";
        return nullptr;
    }
    std::string extension = Extension(path);
    if (extension == ".json") return LoadJson(path, error);
    auto it = Loaders().find(extension);
    if (it == Loaders().end()) {
        error = path + ": no loader for '" + extension + "' files";
        return nullptr;
    }
    if (!Content::Exists(path)) {
        std::string text;
        Content::ReadText(path, text, error); // names the file and where it was looked for
        return nullptr;
    }
    std::shared_ptr<Asset> asset = it->second(path, error);
    // A loader may return null without giving a reason; the caller still gets a message naming the
    // file.
    if (!asset && error.empty()) error = path + ": could not be loaded";
    return asset;
}

std::shared_ptr<Asset> AssetCache::LoadJson(const std::string& path, std::string& error) {
    reflect::Json root;
    if (!Content::ReadJson(path, root, error)) return nullptr;
    if (!root.is_object()) {
        error = path + ": /: expected an object, got " + reflect::json::Brief(root);
        return nullptr;
    }
    auto typeName = root.find("$type");
    if (typeName == root.end()) {
        if (!Builder()) {
            error = path + ": a template, but no template builder is installed (link engine/scene)";
            return nullptr;
        }
        // If A uses B and B uses A, the second request for A finds it here and fails. A template
        // is not cached while it is being built, so without this the two would load each other
        // without end.
        if (_loading.count(path)) {
            error = path + ": the template refers to itself";
            return nullptr;
        }
        _loading.insert(path);
        std::shared_ptr<Template> templ = Builder()(path, root, _world, error);
        _loading.erase(path);
        return templ;
    }

    reflect::ReadContext ctx(path);
    const reflect::TypeInfo& assetType = reflect::Registry::Get<Asset>();
    const reflect::TypeInfo* type = nullptr;
    std::shared_ptr<void> object;
    {
        auto scope = ctx.Enter("$type");
        std::string name = typeName->is_string() ? typeName->get<std::string>() : std::string();
        type = reflect::Registry::FindByName(name);
        // Each failing branch leaves object null, so the single check after the chain covers them
        // all. The last condition also creates the object.
        if (!typeName->is_string())
            ctx.Expected("an asset type name", *typeName);
        else if (!type)
            ctx.Fail(reflect::Registry::IsAmbiguous(name)
                         ? "type name '" + name + "' is registered by more than one type"
                         : "unknown asset type '" + name + "'");
        else if (!type->IsA(assetType))
            ctx.Fail("'" + name + "' is not an asset type");
        else if (!(object = type->CreateShared()))
            ctx.Fail("'" + name + "' cannot be created from a file");
        if (!object) {
            error = ctx.Error();
            return nullptr;
        }
    }
    // Shares ownership with object, so the asset is destroyed as its real type, while the stored
    // pointer addresses its Asset part, which may not sit at the start.
    std::shared_ptr<Asset> asset(object,
                                 static_cast<Asset*>(type->CastTo(object.get(), assetType)));
    // Set before the fields are read so that OnLoaded can already name the file in its messages.
    asset->SetPath(path);
    // Cached while its fields are read, so that assets referring to each other load once.
    _assets[path] = asset;
    std::string reason;
    bool ok = reflect::ReadFields(*type, object.get(), root, ctx);
    if (ok && !asset->OnLoaded(reason)) ok = ctx.Fail(reason);
    // Removed on success too, since storing the result is up to the caller, and a failed asset
    // must not be served.
    _assets.erase(path);
    if (!ok) {
        error = ctx.Error();
        return nullptr;
    }
    return asset;
}

// ---------------------------------------------------------------- Resources

std::string Resources::FilePath(const std::string& path) {
    // "Configs/WeaponConfig" becomes "Resources/Configs/WeaponConfig.json" if that exists;
    // otherwise the registered extensions are tried in alphabetical order. When nothing exists the
    // JSON path is returned anyway, so a load that follows can name the file it missed.
    std::string base = "Resources/" + path;
    std::string json = base + ".json";
    if (Content::Exists(json)) return json;
    for (auto& [extension, loader] : Loaders())
        if (Content::Exists(base + extension)) return base + extension;
    return json;
}

} // namespace engine
