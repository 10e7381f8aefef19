/*
 * Draws integers and floats from one shared Mersenne Twister, so the same seed and the same order
 * of calls repeat the same results. Without SetSeed the generator starts from a fixed seed.
 */
#include "engine/core/random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator(12345);
    return generator;
}
} // namespace

void SetSeed(uint64_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the - 1.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    uint64_t bits = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / double((1u << 24) - 1));
}

float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine::Random
