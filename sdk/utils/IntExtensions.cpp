/*
 * Formats integers as grouped decimal text. The 32-bit overload widens and delegates, and the sign
 * is written apart from the digits so that it never counts towards a group.
 */
#include "sdk/utils/IntExtensions.h"

namespace korvane::tessel::utils {

std::string IntExtensions::ToPrettyString(std::int32_t value) {
    return ToPrettyString(static_cast<std::int64_t>(value));
}

std::string IntExtensions::ToPrettyString(std::int64_t value) {
    // Through the unsigned magnitude, so the smallest value has a representable absolute value.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const auto& format = PrettyNumberFormat;
    std::string text;
    if (value < 0) {
        text += format.NegativeSign;
    }
    // A separator goes before a digit when the digits left divide evenly by the group size:
    // "1234567" gets one at i = 1 and i = 4.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % format.GroupSize == 0) {
            text += format.GroupSeparator;
        }
        text += digits[i];
    }
    return text;
}

} // namespace korvane::tessel::utils
