/*
 * Pins the conversions between DateTime values and Unix time in seconds, milliseconds and
 * fractional seconds. Going to Unix time, values round down and any time not marked UTC is read as
 * local; coming back, the result is UTC and unrepresentable inputs raise a range error.
 */
#include "sdk/utils/DateTimeExtensions.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using korvane::tessel::utils::DateTimeExtensions;
using vanta::DateTime;
using vanta::DateTimeKind;
using vanta::TimeSpan;

TEST(DateTimeExtensions, ToUnixRoundsDownToWholeUnits) {
    struct Case {
        DateTime time;
        std::int64_t seconds;
        std::int64_t milliseconds;
    };
    const DateTime epoch = DateTime::UnixEpoch();
    // Below the epoch, rounding down moves away from zero: one tick before it gives -1 in both
    // units, and -1500 ms gives -2 seconds but stays exact in milliseconds.
    for (const auto& c : {
             Case{epoch, 0, 0},
             Case{DateTime(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Utc), 1, 1999},
             Case{epoch.AddTicks(-1), -1, -1},
             Case{epoch.AddMilliseconds(-1500), -2, -1500},
             Case{DateTime(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc), 1714564800, 1714564800000},
         }) {
        EXPECT_EQ(DateTimeExtensions::ToUnixTimestamp(c.time), c.seconds) << c.time.ToIsoString();
        EXPECT_EQ(DateTimeExtensions::ToUnixTimestampMilliseconds(c.time), c.milliseconds)
            << c.time.ToIsoString();
        const double asDouble = DateTimeExtensions::ToDoubleUnixTimestamp(c.time);
        // The double form carries whole seconds too: 1.999 s after the epoch gives 1.0.
        EXPECT_EQ(asDouble, static_cast<double>(c.seconds));
        EXPECT_EQ(asDouble, std::trunc(asDouble));
    }
}

TEST(DateTimeExtensions, LocalAndUnspecifiedTimesAreConvertedFromLocal) {
    const DateTime utc(2024, 7, 1, 10, 30, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(DateTimeExtensions::ToUnixTimestamp(local), DateTimeExtensions::ToUnixTimestamp(utc));
    // The copy keeps the local clock reading and loses only its kind, so equal results show that
    // an unspecified time is treated as local.
    const DateTime unspecified = DateTime::SpecifyKind(local, DateTimeKind::Unspecified);
    EXPECT_EQ(DateTimeExtensions::ToUnixTimestamp(unspecified), DateTimeExtensions::ToUnixTimestamp(utc));
}

TEST(DateTimeExtensions, FromUnixGivesUtc) {
    const DateTime fromSeconds = DateTimeExtensions::FromUnixTimestamp(1);
    EXPECT_EQ(fromSeconds, DateTime(1970, 1, 1, 0, 0, 1, 0));
    EXPECT_EQ(fromSeconds.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTimeExtensions::AsUnixTime(std::int64_t{-86400}), DateTime(1969, 12, 31));
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(1.5), DateTime(1970, 1, 1, 0, 0, 1, 500));
    // With 100 ns ticks this is -1.9 ticks. Truncation gives -1, where rounding down would give
    // -2.
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(-0.00000019).Ticks(),
              DateTime::UnixEpochTicks - 1); // truncated
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestampMilliseconds(1999), DateTime(1970, 1, 1, 0, 0, 1, 999));
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestampMilliseconds(1999).Kind(), DateTimeKind::Utc);
}

TEST(DateTimeExtensions, OutOfRangeInputsRaiseRangeErrors) {
    // Integer division drops the last partial second, so maxSeconds still fits and one second more
    // does not.
    const std::int64_t maxSeconds =
        (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    EXPECT_NO_THROW(DateTimeExtensions::FromUnixTimestamp(maxSeconds));
    EXPECT_NO_THROW(DateTimeExtensions::FromUnixTimestamp(std::int64_t{-62135596800})); // 0001-01-01
    // Scaling the int64 extremes to ticks would overflow, yet they must end in the same range
    // error.
    for (std::int64_t seconds :
         {maxSeconds + 1, std::int64_t{-62135596801}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_THROW(DateTimeExtensions::FromUnixTimestamp(seconds), vanta::ArgumentOutOfRangeError)
            << seconds;
    }
    for (std::int64_t milliseconds : {maxSeconds * 1000 + 1000, std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_THROW(DateTimeExtensions::FromUnixTimestampMilliseconds(milliseconds),
                     vanta::ArgumentOutOfRangeError);
    }
    // NaN compares false with every bound, so a plain test for "too small or too large" would let
    // it through.
    for (double seconds : {1e20, -1e20, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(DateTimeExtensions::FromUnixTimestamp(seconds), vanta::ArgumentOutOfRangeError)
            << seconds;
    }
}
