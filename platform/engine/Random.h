#pragma once
// The shared random generator. Seed it in tests for repeatable runs.
#include <cstdint>

namespace vanta {

class Random {
public:
    // In [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // In [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // In [0, 1].
    static float Value();
    static void InitState(std::uint32_t seed);
};

} // namespace vanta
