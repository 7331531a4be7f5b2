#pragma once
// Bytes as lower-case hexadecimal without separators: 0x0A 0xFF gives "0aff".
#include <cstdint>
#include <span>
#include <string>

namespace korvane::tessel::utils {

struct ByteArrayExtensions {
    static std::string ToPrettyString(std::span<const std::uint8_t> bytes);
};

} // namespace korvane::tessel::utils
