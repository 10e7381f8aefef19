// Colours and comparisons for tests that read pictures back from the renderer by region.
#pragma once
#include "engine/core/math.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace engine::test {

constexpr Color BACKGROUND{0.1f, 0.2f, 0.4f, 1};
constexpr Color RED{0.9f, 0.1f, 0.1f, 1};
constexpr Color GREEN{0.1f, 0.8f, 0.2f, 1};

// Colour channels within `tolerance` of each other (alpha ignored: pictures are opaque).
inline bool NearColor(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Color c) {
    return fmt::format("({:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b);
}

} // namespace engine::test
