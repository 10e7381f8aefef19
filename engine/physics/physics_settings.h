// Settings shared by every physics world: the names of the 32 layers, which layers collide with
// which, the gravity of new worlds and whether queries hit triggers by default. They come from
// content/physics.json; the built-in values (only "Default" and "Ignore Raycast" named, every
// layer colliding, gravity -9.81) stand for whatever the file does not say.
#pragma once
#include "engine/core/math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsSettings {
public:
    static constexpr int LAYER_COUNT = 32;

    // Reads a settings file over the built-in values. Every fault is logged with the file and the
    // key; the faulty entry is skipped and the rest still applies. False when anything was wrong.
    static bool Load(const std::string& path);
    // Loads physics.json from the content folder (engine::Content::Root) unless settings
    // were loaded (or reset) already; the first look-up calls it.
    static void EnsureLoaded();
    // Back to the built-in values, without reading the content file (tests).
    static void Reset();

    // "" for an unnamed or out-of-range layer.
    static std::string_view LayerName(int layer);
    // -1 when no layer has that name.
    static int LayerIndex(std::string_view name);

    static bool LayersCollide(int a, int b);
    // Bit i set when `layer` collides with layer i.
    static uint32_t CollisionMask(int layer);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);

    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

} // namespace engine
