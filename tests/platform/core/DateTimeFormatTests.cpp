/*
 * Checks that FormatDateTime and ParseDateTimeExact agree on one pattern language. Custom patterns
 * are written, read back and rejected first; the round-trip pattern follows, which also carries
 * the kind of time as a suffix: Z for UTC, an offset for local time, nothing otherwise. Comparing
 * two DateTime values ignores their kind, so the tests check Kind separately.
 */
#include "platform/core/DateTimeFormat.h"

#include "platform/core/Errors.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

using namespace vanta;

TEST(DateTimeFormat, WritesPatterns) {
    // A tick is 100 nanoseconds, so 1234567 ticks are the fraction .1234567 that the seven f's
    // print.
    const DateTime t = DateTime(2024, 3, 7, 15, 4, 5, 0).AddTicks(1234567);
    struct Case {
        std::string pattern;
        std::string expected;
    };
    // Quoted text and a character after a backslash are copied as they are. A doubled quote closes
    // one literal and opens the next, so 'o''clock' gives "oclock" with no apostrophe.
    for (const auto& c : {
             Case{std::string(GeneralDateTimePattern), "03/07/2024 15:04:05"},
             Case{"yyyy-MM-ddTHH:mm:ss.fffffff", "2024-03-07T15:04:05.1234567"},
             Case{"M/d/yy h:m:s tt", "3/7/24 3:4:5 PM"},
             Case{"fff", "123"},
             Case{"'at' HH\\h 'o''clock'", "at 15h oclock"},
             Case{"\"yyyy\" yyyy", "yyyy 2024"},
         }) {
        EXPECT_EQ(FormatDateTime(t, c.pattern), c.expected) << c.pattern;
    }
    EXPECT_EQ(FormatDateTime(DateTime(2024, 1, 1, 0, 30, 0), "hh:mm tt"), "12:30 AM");
    EXPECT_EQ(FormatDateTime(DateTime(5, 1, 1), "yyyy"), "0005");
}

TEST(DateTimeFormat, ParsesWhatItWrites) {
    // None of these dates has a fraction of a second, which both patterns would lose. The second
    // pattern has a 12-hour clock, so hours 23 and 12 survive only through the AM/PM mark.
    for (const DateTime t : {DateTime(1, 1, 1), DateTime(1970, 1, 1, 0, 0, 1),
                             DateTime(2024, 2, 29, 23, 59, 59), DateTime(9999, 12, 31, 12, 0, 0)}) {
        for (std::string_view pattern :
             {GeneralDateTimePattern, std::string_view("yyyy-MM-dd hh:mm:ss tt")}) {
            const DateTime read =
                ParseDateTimeExact(FormatDateTime(t, pattern), pattern, DateTimeKind::Local);
            EXPECT_EQ(read, t) << FormatDateTime(t, pattern);
            EXPECT_EQ(read.Kind(), DateTimeKind::Local);
        }
    }
    EXPECT_EQ(ParseDateTimeExact("1/2/2020 3:04:05", "M/d/yyyy H:mm:ss"), DateTime(2020, 1, 2, 3, 4, 5));
    // Half a second is 5,000,000 of the 10,000,000 ticks in a second.
    EXPECT_EQ(ParseDateTimeExact("05.5", "ss.f").Ticks() % TimeSpan::TicksPerSecond, 5'000'000);
}

TEST(DateTimeFormat, RejectsTextThatDoesNotMatch) {
    // MM needs two digits, so "1/01/2024" fails where the single M above accepts it. 2024 is a
    // leap year, but February still ends at 29.
    for (const char* text : {"x", "", "13/01/2024 00:00:00", "02/30/2024 00:00:00", "01/01/2024 24:00:00",
                             "01/01/2024 00:00:00 extra", "1/01/2024 00:00:00", "01-01-2024 00:00:00"}) {
        try {
            ParseDateTimeExact(text, GeneralDateTimePattern);
            ADD_FAILURE() << text;
        } catch (const FormatError& e) {
            // The error must quote the rejected text.
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos);
        }
    }
    EXPECT_THROW(FormatDateTime(DateTime(), "'open"), FormatError);
    EXPECT_THROW(ParseDateTimeExact("13:00 PM", "hh:mm tt"), FormatError);
}

namespace {
// Three hours east of UTC.
class FixedZone : public vanta::testing::ScopedTimeZone {
public:
    // POSIX zone strings count the offset westward, so "UTC-3" means UTC+03:00.
    FixedZone() : ScopedTimeZone("UTC-3") {}
};
} // namespace

TEST(DateTimeFormat, RoundTripFormCarriesTheKind) {
    // Has to be in place before the cases are built, because ToLocalTime uses the zone at once:
    // 15:05:09 UTC becomes 18:05:09.
    FixedZone zone;
    const DateTime utc = DateTime(2021, 3, 4, 15, 5, 9, 0, DateTimeKind::Utc).AddTicks(1234567);
    struct Case {
        DateTime value;
        std::string text;
    };
    // Trailing zeros of the fraction are left out, along with the point if nothing remains, so 500
    // milliseconds print as ".5" and a whole second prints none.
    for (const auto& c :
         {Case{utc, "2021-03-04T15:05:09.1234567Z"},
          Case{utc.ToLocalTime(), "2021-03-04T18:05:09.1234567+03:00"},
          Case{DateTime(2021, 3, 4, 18, 5, 9, 500), "2021-03-04T18:05:09.5"},
          Case{DateTime(2021, 3, 4, 18, 5, 9, 0, DateTimeKind::Utc), "2021-03-04T18:05:09Z"}}) {
        EXPECT_EQ(FormatDateTime(c.value, RoundTripDateTimePattern), c.text);
        const DateTime read = ParseDateTimeExact(c.text, RoundTripDateTimePattern);
        EXPECT_EQ(read, c.value) << c.text;
        EXPECT_EQ(read.Kind(), c.value.Kind()) << c.text;
    }
    // Another zone's offset reads back as the same moment in local time.
    const DateTime fromElsewhere = ParseDateTimeExact("2021-03-04T10:05:09-05:00", RoundTripDateTimePattern);
    EXPECT_EQ(fromElsewhere.Kind(), DateTimeKind::Local);
    EXPECT_EQ(fromElsewhere, DateTime(2021, 3, 4, 18, 5, 9));
    for (const char* bad :
         {"2021-03-04T10:05:09+5:00", "2021-03-04T10:05:09+05", "2021-03-04T10:05:09.12345678Z"}) {
        EXPECT_THROW(ParseDateTimeExact(bad, RoundTripDateTimePattern), FormatError) << bad;
    }
}
