#pragma once
// Outside texts (response bodies, stored documents, setting values) quoted in a log line are cut,
// so one line can never carry a whole document into the log and the console.
#include <cstddef>
#include <string>
#include <string_view>

namespace vanta {

// In UTF-16 code units, as text lengths are counted elsewhere.
inline constexpr std::size_t LogQuoteLimit = 4096;

// The text itself when it is short; otherwise its start and its full length.
std::string QuoteForLog(std::string_view text);

} // namespace vanta
