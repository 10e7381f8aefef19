/*
 * Holds one process-wide set of layer names, collision masks, gravity and the trigger default, and
 * fills it from JSON over built-in values. Look-ups go through Current() and the setters call
 * EnsureLoaded() first, so the content file is read before the first use and cannot later
 * overwrite a value set by code. Load() walks the root object and passes its parts to readers that
 * write straight into the shared state. Ignored pairs are read last, because they name layers that
 * the same file may define.
 */
#include "engine/physics/physics_settings.h"

#include "engine/assets/content.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// A fresh object is the built-in state, which Reset() relies on. The masks are kept symmetric: bit
// b of collides[a] equals bit a of collides[b].
struct Settings {
    std::array<std::string, PhysicsSettings::LAYER_COUNT> names;
    std::array<uint32_t, PhysicsSettings::LAYER_COUNT> collides;
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    bool loaded = false;

    Settings() {
        names[0] = "Default";
        names[2] = "Ignore Raycast";
        // All bits set: each layer collides with all 32, itself included.
        collides.fill(~0u);
    }
};

// A function-local static is built on the first call, so settings can be used during the start-up
// of other static objects.
Settings& State() {
    static Settings settings;
    return settings;
}

// The settings, with the content file read on first use.
const Settings& Current() {
    PhysicsSettings::EnsureLoaded();
    return State();
}

// Guards both array indexes and shifts; shifting a 32-bit value by 32 or more is undefined.
bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsSettings::LAYER_COUNT; }

// Each reader logs its own faults and returns false on any of them.
bool ReadLayers(const Json& layers, const std::string& path) {
    if (!layers.is_object()) {
        Log::Error("{}: \"layers\": expected an object of layer names to numbers 0..31", path);
        return false;
    }
    Settings& s = State();
    bool ok = true;
    for (auto& [name, index] : layers.items()) {
        // The type is tested first because get<int>() throws on a string. Both 2.5 and 32 end up
        // here, the first by type and the second by range.
        if (!index.is_number_integer() || !ValidLayer(index.get<int>())) {
            Log::Error("{}: \"layers\": \"{}\": expected a layer number 0..31, got {}", path, name,
                       index.dump());
            ok = false;
            continue;
        }
        int layer = index.get<int>();
        if (name.empty()) {
            Log::Error("{}: \"layers\": layer {} has an empty name", path, layer);
            ok = false;
            continue;
        }
        int existing = PhysicsSettings::LayerIndex(name);
        // A name belongs to one layer. If the file gives "Default" to layer 5, names[0] is
        // cleared, so that LayerIndex("Default") finds 5 and not 0.
        if (existing >= 0 && existing != layer) s.names[existing].clear();
        s.names[layer] = name;
    }
    return ok;
}

bool ReadIgnored(const Json& pairs, const std::string& path) {
    if (!pairs.is_array()) {
        Log::Error("{}: \"ignoreCollisions\": expected an array of [\"LayerA\", \"LayerB\"] pairs",
                   path);
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Json& pair = pairs[i];
        // Stays -1 for a pair of the wrong shape, so one test below catches both that and unknown
        // names.
        int a = -1, b = -1;
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
            a = PhysicsSettings::LayerIndex(pair[0].get<std::string>());
            b = PhysicsSettings::LayerIndex(pair[1].get<std::string>());
        }
        if (a < 0 || b < 0) {
            Log::Error("{}: \"ignoreCollisions\"/{}: expected two named layers, got {}", path, i,
                       pair.dump());
            ok = false;
            continue;
        }
        PhysicsSettings::IgnoreLayerCollision(a, b, true);
    }
    return ok;
}

// All three components are checked before the store, so a bad array leaves gravity as it was.
bool ReadGravity(const Json& g, const std::string& path) {
    if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() ||
        !g[2].is_number()) {
        Log::Error("{}: \"gravity\": expected [x, y, z], got {}", path, g.dump());
        return false;
    }
    State().gravity = Vec3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
    return true;
}

} // namespace

bool PhysicsSettings::Load(const std::string& path) {
    Settings& s = State();
    // Set before reading, because the readers call look-ups that call EnsureLoaded(), which would
    // enter Load() again. It also stays set after a failure, so a missing file is not tried again
    // at each look-up.
    s.loaded = true;
    Json root;
    std::string error;
    if (!Content::ReadJson(path, root, error)) {
        Log::Error("{}; using built-in layers", error);
        return false;
    }
    if (!root.is_object()) {
        Log::Error("{}: expected an object {{\"layers\": [...], ...}}; using built-in layers",
                   path);
        return false;
    }
    // Each reader stands to the left of &&, so it still runs after an earlier fault.
    bool ok = true;
    for (auto& [key, value] : root.items()) {
        if (key == "layers")
            ok = ReadLayers(value, path) && ok;
        else if (key == "ignoreCollisions")
            continue; // needs the names: read below
        else if (key == "gravity")
            ok = ReadGravity(value, path) && ok;
        else if (key == "queriesHitTriggers" && value.is_boolean())
            s.queriesHitTriggers = value.get<bool>();
        else {
            Log::Error("{}: \"{}\": unknown key or wrong type ({})", path, key, value.dump());
            ok = false;
        }
    }
    // Keys are visited in sorted order, so "ignoreCollisions" comes before "layers" and its names
    // could not be resolved inside the loop.
    if (auto it = root.find("ignoreCollisions"); it != root.end())
        ok = ReadIgnored(*it, path) && ok;
    return ok;
}

void PhysicsSettings::EnsureLoaded() {
    if (State().loaded) return;
    Load("physics.json");
}

void PhysicsSettings::Reset() {
    State() = Settings{};
    // The fresh object has loaded == false; without this line the next look-up would read the
    // content file.
    State().loaded = true;
}

// The view points into the shared name, so it holds only until Load() or Reset() changes that
// name.
std::string_view PhysicsSettings::LayerName(int layer) {
    return ValidLayer(layer) ? std::string_view(Current().names[layer]) : std::string_view();
}

int PhysicsSettings::LayerIndex(std::string_view name) {
    // Unnamed layers hold "", so an empty search would otherwise match the first of them.
    if (name.empty()) return -1;
    const Settings& s = Current();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (s.names[i] == name) return i;
    return -1;
}

bool PhysicsSettings::LayersCollide(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && (Current().collides[a] >> b & 1u);
}

uint32_t PhysicsSettings::CollisionMask(int layer) {
    return ValidLayer(layer) ? Current().collides[layer] : 0u;
}

void PhysicsSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    EnsureLoaded();
    Settings& s = State();
    // Both masks change together to stay symmetric. Ignoring layers 0 and 2 turns collides[0] into
    // 0xFFFFFFFB and collides[2] into 0xFFFFFFFE.
    if (ignore) {
        s.collides[a] &= ~(1u << b);
        s.collides[b] &= ~(1u << a);
    } else {
        s.collides[a] |= 1u << b;
        s.collides[b] |= 1u << a;
    }
}

Vec3 PhysicsSettings::Gravity() { return Current().gravity; }
void PhysicsSettings::SetGravity(const Vec3& gravity) {
    // Loading first keeps a later first look-up from replacing this value with the file's.
    EnsureLoaded();
    State().gravity = gravity;
}
bool PhysicsSettings::QueriesHitTriggers() { return Current().queriesHitTriggers; }
void PhysicsSettings::SetQueriesHitTriggers(bool hit) {
    EnsureLoaded();
    State().queriesHitTriggers = hit;
}

} // namespace engine
