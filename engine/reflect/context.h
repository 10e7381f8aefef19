// ReadContext: what a content read needs besides the JSON: the file and JSON location for error
// messages (the first error wins), and the in-file references that are resolved once the whole
// object tree exists. CloneMap: originals to clones, for remapping references while cloning.
#pragma once
#include "engine/core/object.h"
#include "engine/reflect/json.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::reflect {

class ReadContext {
public:
    explicit ReadContext(std::string file, bool strict = true);

    const std::string& File() const { return _file; }
    // Strict reads report members that name no field; lenient ones (saved records) skip them.
    bool Strict() const { return _strict; }

    // A step into the JSON, undone when the scope ends.
    class Scope {
    public:
        explicit Scope(ReadContext& ctx) : _ctx(&ctx) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { _ctx->_location.pop_back(); }

    private:
        ReadContext* _ctx;
    };
    [[nodiscard]] Scope Enter(std::string_view key);
    [[nodiscard]] Scope Enter(size_t index);
    std::string Location() const; // "/objects/2/components/0/_tileSize", "/" at the top

    // Records the error at the current location if it is the first one; returns false.
    bool Fail(const std::string& message);
    bool Expected(std::string_view what, const Json& got);
    bool Failed() const { return !_error.empty(); }
    // "file: /location: message"
    const std::string& Error() const { return _error; }

    // In-file references ({"ref": "Path"}). Without a resolver (assets, saved records) they
    // are an error.
    using Resolve = std::function<bool(GameObject& target, ReadContext& ctx)>;
    bool AllowsReferences() const { return _allowReferences; }
    void SetAllowsReferences(bool allow) { _allowReferences = allow; }
    bool AddReference(std::string path, Resolve resolve);
    // Resolves every pending reference (including those added while resolving) through
    // `find`, which maps a path relative to the file's root to an object or nullptr.
    bool ResolveReferences(const std::function<GameObject*(const std::string& path)>& find);

private:
    struct Pending {
        std::string path;
        std::vector<std::string> location;
        Resolve resolve;
    };
    std::string _file;
    bool _strict;
    bool _allowReferences = false;
    std::vector<std::string> _location;
    std::string _error;
    std::vector<Pending> _pending;
};

// Originals (objects and components of a cloned tree) to their clones.
class CloneMap {
public:
    void Add(const Object* original, Object* clone) { _map[original] = clone; }
    // The clone of `original` if it was cloned, else `original` itself (a reference that
    // leaves the cloned tree keeps its target).
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = _map.find(static_cast<const Object*>(original));
        if (it == _map.end()) return original;
        return dynamic_cast<T*>(it->second);
    }
    Object* Find(const Object* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? nullptr : it->second;
    }
    void Reserve(size_t count) { _map.reserve(count); }

private:
    std::unordered_map<const Object*, Object*> _map;
};

} // namespace engine::reflect
