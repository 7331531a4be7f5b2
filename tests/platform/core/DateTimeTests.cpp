/*
 * Tests the calendar arithmetic of DateTime, its conversion to local time and the clock it reads.
 * Dates are built from components and compared by component, by tick or as a whole. The time zone
 * test changes TZ for the whole process and has to put it back, and the clock test installs a
 * virtual clock for its own scope.
 */
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vanta;

TEST(DateTime, ComponentsRoundTripAcrossCalendarEdges) {
    struct Case {
        int y, m, d, h, mi, s, ms;
    };
    // The first and last years are the limits of the range, and 2000 is a leap year because 400
    // divides it.
    for (auto c :
         {Case{1, 1, 1, 0, 0, 0, 0}, Case{1970, 1, 1, 0, 0, 0, 0}, Case{2000, 2, 29, 23, 59, 59, 999},
          Case{2024, 12, 31, 12, 30, 0, 5}, Case{9999, 12, 31, 23, 59, 59, 999}}) {
        DateTime t(c.y, c.m, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(2026, 12, 23).DayOfWeek(), DayOfWeek::Wednesday);
    // 2024 is a leap year, so its last day is number 366.
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
}

TEST(DateTime, RejectsUnrepresentableValues) {
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2020, 1, 1, 24), ArgumentOutOfRangeError);
    // One tick beyond either limit throws and does not wrap around.
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue().AddTicks(-1), ArgumentOutOfRangeError);
}

TEST(DateTime, AddMonthsClampsTheDay) {
    // There is no 31 February, so the day drops to the last of the month: 29 in 2024. Thirteen
    // months before March 2024 is February 2023, which ends on the 28th.
    EXPECT_EQ(DateTime(2024, 1, 31, 10, 0, 0).AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-13), DateTime(2023, 2, 28));
}

TEST(DateTime, LocalConversionFollowsTheTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    DateTime winterUtc(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    DateTime summerUtc(2024, 7, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    // Berlin is one hour ahead of UTC in January and two in July, so noon becomes 13 and 14.
    EXPECT_EQ(winterUtc.ToLocalTime().Hour(), 13);
    EXPECT_EQ(summerUtc.ToLocalTime().Hour(), 14);
    EXPECT_EQ(summerUtc.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(summerUtc.ToLocalTime().ToUniversalTime().Ticks(), summerUtc.Ticks());
    // An unset TZ is removed again and not set to an empty text, which would mean something else
    // to the C library.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(Clock, VirtualClockDrivesNow) {
    VirtualClock clock(DateTime(2026, 5, 1, 8, 0, 0, 0, DateTimeKind::Utc));
    ScopedInstall<IClock> scope(clock);
    clock.Advance(TimeSpan::FromSeconds(90));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 5, 1, 8, 1, 30));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
}
