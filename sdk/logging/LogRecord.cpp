/*
 * Builds records from messages, prints them as single log lines and parses such lines back.
 * Parsing matches the header first, then converts time and level, and fills the members only when
 * both have succeeded. A failed conversion comes out as a FormatError with the original error
 * nested in it.
 */
#include "sdk/logging/LogRecord.h"

#include "sdk/utils/DateTimeExtensions.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/Errors.h"
#include "platform/core/Utf.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace korvane::tessel::logging {

using korvane::tessel::utils::DateTimeExtensions;

namespace {

// Saturates instead of wrapping for texts beyond 1 GB.
std::int32_t EstimateSize(std::string_view tag, std::string_view message) {
    // Counts UTF-16 units, not bytes: tag "Net" and message "hello" make 8 units, so the estimate
    // is 8 + 2 * 8 + 2 * 4 = 32.
    std::int64_t units = static_cast<std::int64_t>(vanta::Utf16Length(message)) + vanta::Utf16Length(tag);
    std::int64_t size = LogRecord::_longSize + LogRecord::_charSize * units + 2 * LogRecord::_intSize;
    return static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// Size is computed from the members, not the parameters, whose text has been moved away by then.
// This relies on Tag and Message being declared before Size.
LogRecord::LogRecord(const vanta::DateTime& time, std::string tag, LogLevel level, std::string message)
    : Time(DateTimeExtensions::ToUnixTimestamp(time)), Tag(std::move(tag)), Level(level),
      Message(std::move(message)), Size(EstimateSize(Tag, Message)) {}

LogRecord::LogRecord(std::string_view logLine) {
    auto header = HeaderExpression.MatchAtStart(logLine);
    if (!header) {
        throw vanta::FormatError(vanta::Format("Can't parse log line: {0}", logLine));
    }
    vanta::DateTime time;
    try {
        time = vanta::ParseDateTimeExact(header->Time, vanta::GeneralDateTimePattern,
                                         vanta::DateTimeKind::Unspecified);
    } catch (const vanta::FormatError&) {
        std::throw_with_nested(
            vanta::FormatError(vanta::Format("Can't parse {0} as DateTime", header->Time)));
    }
    LogLevel level;
    try {
        level = ParseLogLevel(header->Level);
    } catch (const vanta::ArgumentError&) {
        std::throw_with_nested(
            vanta::FormatError(vanta::Format("Can't parse {0} as LogLevel", header->Level)));
    }
    Time = DateTimeExtensions::ToUnixTimestamp(time);
    Tag = std::string(header->Tag);
    Level = level;
    // With a 19-character time, tag "Net" and level "Info" the header takes 22 + 6 + 7 = 35
    // characters, so the message starts at index 35.
    Message = std::string(logLine.substr(header->Length));
}

std::string LogRecord::ToLogLine(const vanta::DateTime& dateTime, std::string_view tag, LogLevel level,
                                 std::string_view message) {
    std::string line;
    // Only a size hint; the string grows by itself when the level name needs more room.
    line.reserve(32 + tag.size() + message.size());
    line += '[';
    line += vanta::FormatDateTime(dateTime, vanta::GeneralDateTimePattern);
    line += "] [";
    // Written as it is. To be read back, a tag must be non-empty and free of "]", which ends a
    // field in the parser.
    line += tag;
    line += "] [";
    line += logging::ToString(level);
    line += "] ";
    line += message;
    line += '\n';
    return line;
}

std::string LogRecord::ToLogLine(std::int64_t time, std::string_view tag, LogLevel level,
                                 std::string_view message) {
    return ToLogLine(DateTimeExtensions::FromUnixTimestamp(time), tag, level, message);
}

std::string LogRecord::ToString() const {
    return ToLogLine(Time, Tag, Level, Message);
}

} // namespace korvane::tessel::logging
