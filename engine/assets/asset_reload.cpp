// Live reload of loaded assets (AssetCache::Reload).
#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/template.h"
#include "engine/core/type_name.h"
#include "engine/reflect/codec.h"

#include <map>

namespace engine {
namespace {

// A function-local static is built on first use, so adopters can be registered from static
// initialisers in other files.
std::map<std::type_index, Assets::Adopter>& Adopters() {
    static std::map<std::type_index, Assets::Adopter> adopters;
    return adopters;
}

} // namespace

void Assets::RegisterAdopter(std::type_index type, Adopter adopter) {
    Adopters()[type] = std::move(adopter);
}

// A template is replaced by the new object. Other types keep the served object at its address and
// take over the new content, through an adopter or a field copy, so pointers to them stay valid.
AssetCache::ReloadResult AssetCache::Reload(const std::string& path, std::string& error) {
    const std::string key = Content::Normalize(path);
    auto it = _assets.find(key);
    if (it == _assets.end()) return ReloadResult::NotLoaded;
    // This copy keeps the old asset alive once its cache entry is erased.
    std::shared_ptr<Asset> served = it->second;
    // Read as a first load would; the served asset is put back whatever happens.
    _assets.erase(it);
    std::shared_ptr<Asset> fresh = LoadFile(key, error);
    // LoadJson removes the key when it finishes, so the entry has to be written again here.
    _assets[key] = served;
    if (!fresh) return ReloadResult::Failed;
    // A changed type is refused because existing holders point to the old type.
    if (typeid(*fresh) != typeid(*served)) {
        error = key + ": now holds a " + std::string(TypeNameOf(typeid(*fresh))) + ", was a " +
                std::string(TypeNameOf(typeid(*served)));
        return ReloadResult::Failed;
    }
    if (auto* templ = dynamic_cast<Template*>(fresh.get())) {
        const GameObject* oldRoot = static_cast<Template&>(*served).Root();
        // Redirects older entries so that one lookup is enough: with A to B stored, a reload from
        // B to C turns it into A to C and then adds B to C.
        for (auto& [from, to] : _newerRoot)
            if (to == oldRoot) to = templ->Root();
        _newerRoot[oldRoot] = templ->Root();
        fresh->SetPath(key);
        // Kept alive because the old root may still be in use and serves as a key in _newerRoot.
        _retired.push_back(served);
        _assets[key] = fresh;
        return ReloadResult::Reloaded;
    }
    if (auto adopter = Adopters().find(typeid(*served)); adopter != Adopters().end()) {
        adopter->second(*served, *fresh);
        return ReloadResult::Reloaded;
    }
    const reflect::TypeInfo* type = reflect::Registry::Find(typeid(*served));
    if (!type) {
        error = key + ": a " + std::string(TypeNameOf(typeid(*served))) + " cannot be reloaded";
        return ReloadResult::Failed;
    }
    reflect::CloneMap map;
    // The tables address the whole object, which an Asset base may not start.
    reflect::CopyFields(*type, dynamic_cast<void*>(served.get()), dynamic_cast<void*>(fresh.get()),
                        map);
    std::string reason;
    served->OnLoaded(reason); // derived tables follow the new fields; fresh passed the same check
    return ReloadResult::Reloaded;
}

const GameObject* AssetCache::NewestRoot(const GameObject* original) const {
    if (_newerRoot.empty()) return original;
    auto it = _newerRoot.find(original);
    return it == _newerRoot.end() ? original : it->second;
}

} // namespace engine
