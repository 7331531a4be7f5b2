/*
 * Covers a log record in both directions: formatting it as a bracketed text line and parsing such
 * a line back. It also fixes the size estimate that a record carries and the errors raised for
 * malformed lines. Round trips go through ToLogLine and the parsing constructor, then compare
 * field by field, since a parsed record differs from a constructed one in its size and its
 * trailing line feed.
 */
#include "sdk/logging/LogRecord.h"

#include "sdk/utils/DateTimeExtensions.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

using namespace korvane::tessel::logging;
using korvane::tessel::utils::DateTimeExtensions;
using vanta::DateTime;
using vanta::DateTimeKind;

namespace {

// The message of the error `action` throws, and of the error nested in it (empty if none).
template <typename Action> std::pair<std::string, std::string> FormatErrorOf(Action action) {
    // Other exception types are not caught here and fail the calling test as unexpected errors.
    try {
        action();
    } catch (const vanta::FormatError& error) {
        std::string inner;
        try {
            // Does nothing when the error carries no nested exception, which leaves inner empty.
            std::rethrow_if_nested(error);
        } catch (const std::exception& cause) {
            inner = cause.what();
        }
        return {error.what(), inner};
    }
    // Reached only when the action returned without throwing.
    ADD_FAILURE() << "no format error";
    return {};
}

} // namespace

TEST(LogRecordTests, SizeCountsUtf16UnitsOfTagAndMessage) {
    DateTime time(2026, 3, 1, 10, 0, 0, 0, DateTimeKind::Utc);
    // The size is 8 + 2 * (2 + 3) + 8 = 26: two bytes for each UTF-16 unit of tag and message,
    // plus a fixed 16.
    EXPECT_EQ(LogRecord(time, "ab", LogLevel::Info, "xyz").Size, 26);
    // "é" is one unit, "😀" two: 8 + 2 * (1 + 2) + 8.
    EXPECT_EQ(LogRecord(time, "", LogLevel::Info, "é😀").Size, 22);
    EXPECT_EQ(LogRecord().Size, 0);
    EXPECT_EQ(LogRecord(time, "t", LogLevel::Info, "m").Time, DateTimeExtensions::ToUnixTimestamp(time));
}

TEST(LogRecordTests, ToLogLineWritesTheBracketedHeaderAndALineFeed) {
    // The time is printed as given, without conversion from local time to UTC.
    DateTime time(2026, 3, 9, 7, 5, 4, 0, DateTimeKind::Local);
    EXPECT_EQ(LogRecord::ToLogLine(time, "www►", LogLevel::Warning, "hi"),
              "[03/09/2026 07:05:04] [www►] [Warning] hi\n");
    // A level without a name is printed as its number.
    EXPECT_EQ(LogRecord::ToLogLine(time, "t", static_cast<LogLevel>(42), "m"),
              "[03/09/2026 07:05:04] [t] [42] m\n");

    // A record prints its Unix time as UTC.
    LogRecord record(DateTime(2026, 3, 9, 23, 59, 59, 999, DateTimeKind::Utc), "net", LogLevel::Error,
                     "down");
    // The 999 milliseconds are dropped rather than rounded up, which would have moved the line to
    // the next day.
    EXPECT_EQ(record.ToString(), "[03/09/2026 23:59:59] [net] [Error] down\n");
}

TEST(LogRecordTests, ParsedLineGivesBackTheRecord) {
    struct Case {
        std::string tag;
        LogLevel level;
        std::string message;
    };
    // These messages hold what a parser could trip over: line feeds, brackets that look like
    // header fields, no text at all, and a text of 3,000,001 bytes spanning two lines.
    const Case cases[] = {
        {"www►", LogLevel::Info, "GET /event 200"},
        {"t", LogLevel::Exception, "first line\n  at Frame()\n  at Other()"},
        {"x", LogLevel::Debug, "brackets [a] [b] ] inside"},
        {"x", LogLevel::Undefined, ""},
        {"long", LogLevel::Error, std::string(2'000'000, 'm') + "\n" + std::string(1'000'000, ']')},
    };
    DateTime local(2025, 12, 31, 23, 0, 7, 0, DateTimeKind::Local);
    for (const auto& c : cases) {
        LogRecord record(LogRecord::ToLogLine(local, c.tag, c.level, c.message));
        // The text carries no time zone, so equality here shows that the parser reads the time as
        // local.
        EXPECT_EQ(record.Time, DateTimeExtensions::ToUnixTimestamp(local));
        EXPECT_EQ(record.Tag, c.tag);
        EXPECT_EQ(record.Level, c.level);
        EXPECT_EQ(record.Message, c.message + "\n"); // the line feed stays with the message
        // Parsing leaves the size at 0 instead of computing it from the tag and message.
        EXPECT_EQ(record.Size, 0);
    }
    // A level may also be given as its number; 3 is Warning.
    EXPECT_EQ(LogRecord("[01/02/2026 03:04:05] [t] [3] m").Level, LogLevel::Warning);
}

TEST(LogRecordTests, MalformedLinesFailWithTheirPart) {
    struct Case {
        std::string line;
        std::string message;
        bool wrapsCause;
    };
    const std::string noHeader = "no header here";
    // Lines without the overall shape fail with the whole line quoted and no nested cause. Once
    // the shape matches, a bad field is quoted alone and wraps the underlying error: 02/30 looks
    // like a date but does not exist, and level names are case-sensitive. The header must start at
    // the very first character, so a leading line feed is rejected.
    const Case cases[] = {
        {noHeader, "Can't parse log line: no header here", false},
        {"[01/02/2026 03:04:05] [] [Info] empty tag",
         "Can't parse log line: [01/02/2026 03:04:05] [] [Info] empty tag", false},
        {"[01/02/2026 03:04:05] [t] [Info]no blank",
         "Can't parse log line: [01/02/2026 03:04:05] [t] [Info]no blank", false},
        {"\n[01/02/2026 03:04:05] [t] [Info] later line",
         "Can't parse log line: \n[01/02/2026 03:04:05] [t] [Info] later line", false},
        {"[x] [t] [Info] m", "Can't parse x as DateTime", true},
        {"[02/30/2026 03:04:05] [t] [Info] m", "Can't parse 02/30/2026 03:04:05 as DateTime", true},
        {"[01/02/2026 03:04:05] [t] [Loud] m", "Can't parse Loud as LogLevel", true},
        {"[01/02/2026 03:04:05] [t] [info] m", "Can't parse info as LogLevel", true},
    };
    for (const auto& c : cases) {
        auto [message, inner] = FormatErrorOf([&] { LogRecord record(c.line); });
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(!inner.empty(), c.wrapsCause) << c.line;
    }
}
