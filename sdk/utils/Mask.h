#pragma once
// Bit-mask tests.
#include <cstdint>

namespace korvane::tessel::utils {

struct Mask {
    // Every bit of `value` is in `mask`.
    static constexpr bool CheckContainsInMask(std::int32_t mask, std::int32_t value) {
        return (mask | value) == mask;
    }
    // The mask is truncated toward zero first.
    static constexpr bool CheckContainsInMask(float mask, std::int32_t value) {
        return CheckContainsInMask(static_cast<std::int32_t>(mask), value);
    }
    static constexpr std::int32_t GetOrMask(std::int32_t mask, std::int32_t value) { return mask | value; }
    // Signed test: an overlap that includes the sign bit reads as negative, so it counts as none.
    static constexpr bool CheckMasksIntersection(std::int32_t mask1, std::int32_t mask2) {
        return (mask1 & mask2) > 0;
    }
    static constexpr bool CheckMasksIntersection(std::uint32_t mask1, std::uint32_t mask2) {
        return (mask1 & mask2) != 0;
    }
};

} // namespace korvane::tessel::utils
