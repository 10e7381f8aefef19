// The three kinds of preferences entry (32-bit integer, 32-bit float, string) and their names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The order is the index of the variant below and the code stored in the file.
enum class PrefKind { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int32_t, float, std::string>;

inline PrefKind KindOf(const PrefValue& value) { return static_cast<PrefKind>(value.index()); }

inline std::string_view KindName(PrefKind kind) {
    switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
    }
    return "unknown";
}

} // namespace engine
