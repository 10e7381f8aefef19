/*
 * Tracks the position of a content read in the JSON, keeps its first error and holds object
 * references until their targets exist. Readers enter a step, and the returned scope removes it
 * again, so a failure can name its place. Queued references take effect only when
 * ResolveReferences runs after the read.
 */
#include "engine/reflect/context.h"

#include <nlohmann/json.hpp>

namespace engine::reflect {

ReadContext::ReadContext(std::string file, bool strict) : _file(std::move(file)), _strict(strict) {}

ReadContext::Scope ReadContext::Enter(std::string_view key) {
    _location.emplace_back(key);
    return Scope(*this);
}

ReadContext::Scope ReadContext::Enter(size_t index) {
    _location.push_back(std::to_string(index));
    return Scope(*this);
}

std::string ReadContext::Location() const {
    if (_location.empty()) return "/";
    std::string out;
    for (auto& token : _location) out += "/" + token;
    return out;
}

bool ReadContext::Fail(const std::string& message) {
    // Later failures are ignored, so callers may report again while returning.
    if (_error.empty()) _error = _file + ": " + Location() + ": " + message;
    return false;
}

bool ReadContext::Expected(std::string_view what, const Json& got) {
    return Fail("expected " + std::string(what) + ", got " + json::Brief(got));
}

bool ReadContext::AddReference(std::string path, Resolve resolve) {
    if (!_allowReferences)
        return Fail("references to objects are only allowed in scenes and templates");
    // The location is copied because its scopes will have ended when the reference is resolved.
    _pending.push_back(Pending{std::move(path), _location, std::move(resolve)});
    return true;
}

bool ReadContext::ResolveReferences(
    const std::function<GameObject*(const std::string& path)>& find) {
    // Resolving may add references (an event call's object argument): take them in rounds.
    while (!_pending.empty()) {
        // Swapping the queue out lets resolvers add references without disturbing this loop.
        std::vector<Pending> round;
        round.swap(_pending);
        for (Pending& p : round) {
            std::vector<std::string> saved = std::move(_location);
            _location = std::move(p.location);
            GameObject* target = find(p.path);
            bool ok = target ? p.resolve(*target, *this) : Fail("no object at '" + p.path + "'");
            _location = std::move(saved);
            if (!ok) {
                _pending.clear();
                return false;
            }
        }
    }
    // An error recorded before this call also makes the result false.
    return !Failed();
}

} // namespace engine::reflect
