#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::tessel::logging {

enum class LogLevel : std::int32_t {
    Undefined = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Exception = 5
};

// The member name, or the number for a value that is not a member.
std::string ToString(LogLevel level);

// A member name (case-sensitive) or a decimal number; anything else raises ArgumentError.
LogLevel ParseLogLevel(std::string_view text);

} // namespace korvane::tessel::logging
