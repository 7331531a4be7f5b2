#pragma once
// UTF-8 encoding limited to a number of bytes, never splitting a character.
#include <cstdint>
#include <string_view>
#include <vector>

namespace korvane::tessel::vexil {

class StringLengthLimiter {
public:
    // The UTF-8 bytes of `str` (malformed sequences as U+FFFD), or as many whole characters as fit
    // into maxLength bytes; wasTrimmed tells whether characters were left out.
    static std::vector<std::uint8_t> GetBytes(std::string_view str, std::int32_t maxLength, bool& wasTrimmed);
};

} // namespace korvane::tessel::vexil
