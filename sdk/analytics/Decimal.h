#pragma once
// An exact decimal number for money amounts: an integer of up to 38 digits and a count of digits
// after the point. Binary floating point cannot hold 0.1, so amounts never pass through it.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::tessel::analyticssystem {

class Decimal {
public:
    static constexpr int MaxScale = 28;

    Decimal() = default;
    Decimal(std::int64_t value) : _units(value) {}
    // units / 10^scale; ArgumentOutOfRangeError for a scale outside 0..28.
    static Decimal FromUnits(__int128 units, int scale);
    // "-12.345", "7", "+0.5"; FormatError for anything else or more than 38 digits.
    static Decimal Parse(std::string_view text);

    __int128 Units() const { return _units; }
    int Scale() const { return _scale; }

    // The value with exactly `digits` digits after a "." (none for 0), rounded half away from
    // zero; no grouping, no exponent.
    std::string ToFixedString(int digits) const;

private:
    __int128 _units = 0;
    int _scale = 0;
};

} // namespace korvane::tessel::analyticssystem
