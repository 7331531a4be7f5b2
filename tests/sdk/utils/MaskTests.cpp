/*
 * Covers bit tests on plain numbers and on enums. Containment needs all bits of the second operand
 * to be present in the first, while intersection needs just one shared bit.
 */
#include "sdk/utils/EnumExtensions.h"
#include "sdk/utils/Mask.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

using namespace korvane::tessel::utils;

TEST(MaskTests, ContainsOrAndIntersection) {
    EXPECT_TRUE(Mask::CheckContainsInMask(0b1011, 0b0011));
    EXPECT_FALSE(Mask::CheckContainsInMask(0b1011, 0b0100));
    EXPECT_TRUE(Mask::CheckContainsInMask(11.9f, 0b0011));  // truncated to 11
    EXPECT_FALSE(Mask::CheckContainsInMask(-3.9f, 0b0010)); // truncated to -3, ...11101
    EXPECT_EQ(Mask::GetOrMask(0b0001, 0b0100), 0b0101);

    EXPECT_TRUE(Mask::CheckMasksIntersection(0b0110, 0b0010));
    EXPECT_FALSE(Mask::CheckMasksIntersection(0b0100, 0b0010));
    // Sharing only the sign bit: no intersection as signed values, one as unsigned.
    EXPECT_FALSE(Mask::CheckMasksIntersection(INT_MIN | 1, INT_MIN | 2));
    EXPECT_TRUE(Mask::CheckMasksIntersection(0x80000001u, 0x80000002u));
}

namespace {
enum class Flags : std::uint8_t { None = 0, A = 1, B = 2, C = 4 };
// Scoped enums have no built-in | operator, so the tests supply one to combine flags.
Flags operator|(Flags a, Flags b) {
    return static_cast<Flags>(static_cast<int>(a) | static_cast<int>(b));
}
// Top uses only bit 63. Narrowed to 32 bits it would become 0, and the check that Low lacks Top
// would wrongly find it present.
enum class Wide : std::int64_t { Top = INT64_MIN, Low = 1 };
} // namespace

TEST(EnumExtensionsTests, HasFlags) {
    EXPECT_TRUE(EnumExtensions::HasFlags(Flags::A | Flags::C, Flags::C));
    // None has no bits to look for, so it counts as contained.
    EXPECT_TRUE(EnumExtensions::HasFlags(Flags::A | Flags::C, Flags::None));
    // A is present but B is not, and a partial match is not enough.
    EXPECT_FALSE(EnumExtensions::HasFlags(Flags::A | Flags::C, Flags::A | Flags::B));
    EXPECT_TRUE(EnumExtensions::HasFlags(Wide::Top, Wide::Top));
    EXPECT_FALSE(EnumExtensions::HasFlags(Wide::Low, Wide::Top));
    // An empty optional on either side gives false, even when the flag asked for is None.
    EXPECT_FALSE(EnumExtensions::HasFlags(std::optional<Flags>(), std::optional<Flags>(Flags::None)));
    EXPECT_FALSE(EnumExtensions::HasFlags(std::optional<Flags>(Flags::A), std::optional<Flags>()));
    EXPECT_TRUE(EnumExtensions::HasFlags(std::optional<Flags>(Flags::A), std::optional<Flags>(Flags::A)));
}
