// The engine-wide random generator, seeded by --seed. An integer draw in [a, b) excludes b; a
// float draw in [a, b] includes both ends.
#pragma once
#include <cstdint>

namespace engine::Random {

void SetSeed(uint64_t seed);
int Range(int minInclusive, int maxExclusive); // returns min when max <= min
float Range(float minInclusive, float maxInclusive);
float Value(); // in [0, 1]

} // namespace engine::Random
