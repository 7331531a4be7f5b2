#pragma once
// Integers with thousands groups: 1234567 gives "1 234 567".
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::tessel::utils {

// The invariant number format with a blank as the group separator.
struct NumberFormat {
    std::string_view GroupSeparator;
    int GroupSize;
    std::string_view NegativeSign;
};

struct IntExtensions {
    static constexpr std::string_view SingleSpace = " ";
    static constexpr NumberFormat PrettyNumberFormat{SingleSpace, 3, "-"};

    static std::string ToPrettyString(std::int32_t value);
    static std::string ToPrettyString(std::int64_t value);
};

} // namespace korvane::tessel::utils
