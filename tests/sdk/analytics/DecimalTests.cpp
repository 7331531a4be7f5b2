#include "sdk/analytics/Decimal.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using korvane::tessel::analyticssystem::Decimal;

namespace {

TEST(DecimalTest, FixedTextRoundsHalfAwayFromZeroAndKeepsEveryDigit) {
    struct Case {
        const char* Amount;
        int Digits;
        const char* Text;
    };
    for (const auto& c : std::vector<Case>{
             {"12.345", 2, "12.35"},
             {"2.5", 0, "3"},
             {"-2.5", 0, "-3"},
             {"-12.345", 2, "-12.35"},
             {"12.344999", 2, "12.34"},
             {"12.5", 2, "12.50"},
             {"0.005", 2, "0.01"},
             {"-0.004", 2, "0.00"},
             {"0.1", 6, "0.100000"},
             {"+7", 3, "7.000"},
             {"9.995", 2, "10.00"},
             {".5", 1, "0.5"},
             {"79228162514264337593543950335.5", 0, "79228162514264337593543950336"},
             {"12345678901234567890123456789012345678", 1, "12345678901234567890123456789012345678.0"},
             {"0.0000000000000000000000000001", 28, "0.0000000000000000000000000001"}}) {
        EXPECT_EQ(Decimal::Parse(c.Amount).ToFixedString(c.Digits), c.Text) << c.Amount << " to " << c.Digits;
    }
    EXPECT_EQ(Decimal(-42).ToFixedString(2), "-42.00");
    EXPECT_EQ(Decimal::FromUnits(1234, 3).ToFixedString(1), "1.2");
}

TEST(DecimalTest, TextThatIsNotADecimalIsRefused) {
    for (const char* text : {"", "-", ".", "1e5", "1.2.3", "12,5", " 1", "0x10", "NaN",
                             "123456789012345678901234567890123456789", "0.00000000000000000000000000001"}) {
        EXPECT_THROW(Decimal::Parse(text), vanta::FormatError) << text;
    }
    EXPECT_THROW(Decimal::FromUnits(1, 29), vanta::ArgumentOutOfRangeError);
}

} // namespace
