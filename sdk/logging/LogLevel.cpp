/*
 * Converts levels to names and back through one table indexed by the enum's number, so the names
 * must keep the order of LogLevel. Numbers outside the table are printed as digits, which parsing
 * accepts again.
 */
#include "sdk/logging/LogLevel.h"

#include "platform/core/Errors.h"

#include <array>
#include <charconv>

namespace korvane::tessel::logging {

namespace {
constexpr std::array<std::string_view, 6> names = {"Undefined", "Debug", "Info",
                                                   "Warning",   "Error", "Exception"};
}

std::string ToString(LogLevel level) {
    auto value = static_cast<std::int32_t>(level);
    if (value >= 0 && value < static_cast<std::int32_t>(names.size())) {
        return std::string(names[value]);
    }
    return std::to_string(value);
}

LogLevel ParseLogLevel(std::string_view text) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
            return static_cast<LogLevel>(i);
        }
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "7" gives level 7, but "7x" stops at the x and is
    // rejected, as is a number too large for 32 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw vanta::ArgumentError("Requested value '" + std::string(text) + "' was not found.", "value");
    }
    return static_cast<LogLevel>(value);
}

} // namespace korvane::tessel::logging
