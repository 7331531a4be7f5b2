/*
 * Checks two text forms: integers with digits grouped in threes by spaces, and byte arrays as
 * lowercase hex.
 */
#include "sdk/utils/ByteArrayExtensions.h"
#include "sdk/utils/IntExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace korvane::tessel::utils;

TEST(IntExtensionsTests, PrettyStringsOfNumbersAndBytes) {
    struct Case {
        std::int64_t value;
        const char* expected;
    };
    // In -100 no space may follow the sign. INT64_MIN has no positive counterpart, so simple
    // negation cannot handle it.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {-1234, "-1 234"},
        {-100, "-100"},
        {INT64_MIN, "-9 223 372 036 854 775 808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntExtensions::ToPrettyString(c.value), c.expected);
    }
    EXPECT_EQ(IntExtensions::ToPrettyString(INT32_MIN), "-2 147 483 648");

    const std::uint8_t bytes[] = {0x0A, 0xFF, 0x00};
    EXPECT_EQ(ByteArrayExtensions::ToPrettyString(bytes), "0aff00");
    EXPECT_EQ(ByteArrayExtensions::ToPrettyString({}), "");
}
