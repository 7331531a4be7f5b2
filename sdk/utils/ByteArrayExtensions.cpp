/*
 * Writes each byte as two digits, high half first: 0x3C gives 3 and then c. No bytes give an empty
 * text.
 */
#include "sdk/utils/ByteArrayExtensions.h"

namespace korvane::tessel::utils {

std::string ByteArrayExtensions::ToPrettyString(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace korvane::tessel::utils
