/*
 * Turns layer names into 32-bit masks and reads and writes masks as JSON. Name look-ups go to
 * PhysicsSettings, and both GetMask and the codec build the mask in an unsigned value, so that
 * layer 31 can be set before the cast to the signed field.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/physics/physics_settings.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return PhysicsSettings::LayerIndex(name); }

std::string_view LayerMask::LayerToName(int layer) { return PhysicsSettings::LayerName(layer); }

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0)
            Log::Error("LayerMask::GetMask: no layer is named \"{}\"", name);
        else
            bits |= 1u << layer;
    }
    return static_cast<int32_t>(bits);
}

namespace reflect {

bool Codec<LayerMask>::Read(const Json& j, LayerMask& v, ReadContext& ctx) {
    if (json::IsInteger(j)) {
        int64_t bits = json::Integer(j);
        // Signed and unsigned spellings are both accepted: -1 and 4294967295 each give all 32
        // bits.
        if (bits < INT32_MIN || bits > UINT32_MAX) return ctx.Expected("a 32-bit layer mask", j);
        v.value = static_cast<int32_t>(static_cast<uint32_t>(bits & 0xffffffff));
        return true;
    }
    if (!json::IsArray(j))
        return ctx.Expected("a layer mask (a number or a list of layer names)", j);
    uint32_t bits = 0;
    for (size_t i = 0; i < json::Size(j); ++i) {
        const Json& name = json::At(j, i);
        auto scope = ctx.Enter(i);
        int layer = json::IsString(name) ? LayerMask::NameToLayer(json::String(name)) : -1;
        if (layer < 0) return ctx.Expected("the name of a layer of physics.json", name);
        bits |= 1u << layer;
    }
    // Assigned only once each name is resolved, so a failed read leaves `v` as it was.
    v.value = static_cast<int32_t>(bits);
    return true;
}

void Codec<LayerMask>::Write(const LayerMask& v, OrderedJson& out) {
    json::SetInteger(out, v.value);
}

} // namespace reflect
} // namespace engine
