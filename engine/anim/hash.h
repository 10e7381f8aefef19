// The one name hash of the animation system (states, parameters): FNV-1a over the UTF-8 bytes,
// 32 bits, read as a signed integer. Stable across runs and platforms, so hashes may be stored.
#pragma once
#include <cstdint>
#include <string_view>

namespace engine::anim {

constexpr int32_t StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

} // namespace engine::anim
