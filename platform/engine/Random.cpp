/*
 * Draws integers and floats from one process-wide Mersenne Twister, seeded from the random device
 * on first use and again by InitState.
 */
#include "Random.h"

#include <random>

namespace vanta {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
} // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both its ends, hence the minus one: (0, 3) gives 0, 1 or 2. The
    // check above rules out an inverted range.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 bits give every float step in [0, 1], both ends included.
    return static_cast<float>(Generator()() >> 8) / static_cast<float>((1u << 24) - 1);
}

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

} // namespace vanta
