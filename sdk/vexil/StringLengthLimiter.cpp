/*
 * Turns text into a byte vector no longer than the limit, repairing malformed UTF-8 before it
 * measures.
 */
#include "sdk/vexil/StringLengthLimiter.h"

#include "platform/core/Utf.h"

#include <string>

namespace korvane::tessel::vexil {

std::vector<std::uint8_t> StringLengthLimiter::GetBytes(std::string_view str, std::int32_t maxLength,
                                                        bool& wasTrimmed) {
    wasTrimmed = false;
    // A limit of zero or less leaves no room: non-empty text gives an empty, trimmed result.
    const std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
    std::string sanitized;
    if (!vanta::IsValidUtf8(str)) {
        sanitized = vanta::SanitizeUtf8(str);
        str = sanitized;
    }
    std::size_t cut = str.size();
    if (cut > limit) {
        wasTrimmed = true;
        // "aé" takes 3 bytes; with a limit of 2, str[2] is a continuation byte, so the cut moves
        // to 1.
        cut = limit;
        // Back up over continuation bytes to the start of the character that does not fit.
        while (cut > 0 && (static_cast<unsigned char>(str[cut]) & 0xC0) == 0x80) {
            --cut;
        }
    }
    return {reinterpret_cast<const std::uint8_t*>(str.data()),
            reinterpret_cast<const std::uint8_t*>(str.data()) + cut};
}

} // namespace korvane::tessel::vexil
