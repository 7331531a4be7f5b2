#pragma once
// One logged message with its one-line text form "[time] [tag] [level] message\n" and the
// parser that reads such a line back.
#include "sdk/logging/LogHeaderExpression.h"
#include "sdk/logging/LogLevel.h"

#include "platform/core/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::tessel::logging {

class LogRecord {
public:
    std::int64_t Time = 0; // Unix seconds
    std::string Tag;
    LogLevel Level = LogLevel::Undefined;
    std::string Message;
    std::int32_t Size = 0; // estimated bytes held, for memory budgets

    static constexpr std::int32_t _charSize = 2;
    static constexpr std::int32_t _intSize = 4;
    static constexpr std::int32_t _longSize = 8;
    static constexpr LogHeaderExpression HeaderExpression{};

    LogRecord() = default;
    // A local or unspecified `time` is taken as local time.
    LogRecord(const vanta::DateTime& time, std::string tag, LogLevel level, std::string message);
    // Throws FormatError for a line without the header or with an unreadable time or level; the
    // time is read as local time. The message keeps the line's trailing line feed.
    explicit LogRecord(std::string_view logLine);

    // The date-time is printed as given, in the form "MM/dd/yyyy HH:mm:ss".
    static std::string ToLogLine(const vanta::DateTime& dateTime, std::string_view tag, LogLevel level,
                                 std::string_view message);
    // Unix seconds, printed as UTC.
    static std::string ToLogLine(std::int64_t time, std::string_view tag, LogLevel level,
                                 std::string_view message);

    std::string ToString() const;
};

} // namespace korvane::tessel::logging
