// LayerMask: a set of the 32 layers as bits (bit i = layer i), with look-ups of the layer names
// of content/physics.json. In content a mask is a number or a list of layer names:
//   "_groundMask": ["Ground", "Tile"]   or   "_groundMask": 192
#pragma once
#include "engine/reflect/codec.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct LayerMask {
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t bits) : value(bits) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(value) >> layer) & 1u);
    }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names are logged and left out.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
};

namespace reflect {
template <>
struct Codec<LayerMask> {
    static bool Read(const Json& j, LayerMask& v, ReadContext& ctx);
    static void Write(const LayerMask& v, OrderedJson& out);
    static void Copy(const LayerMask& src, LayerMask& dst, const CloneMap&) { dst = src; }
};
} // namespace reflect

} // namespace engine
