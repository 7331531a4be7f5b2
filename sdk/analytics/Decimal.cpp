/*
 * Converts between decimal text and a scaled 128-bit integer without passing through floating
 * point. Parse gathers digits and a scale and hands them to FromUnits, which checks the scale;
 * ToFixedString works on the unsigned magnitude, rounds it, then places the point and sign as
 * text.
 */
#include "sdk/analytics/Decimal.h"

#include "platform/core/Errors.h"

#include <algorithm>

namespace korvane::tessel::analyticssystem {

namespace {

// Any 38-digit number is below 2^127, so Parse can cast its unsigned result to the signed type
// without overflow.
constexpr int MaxDigits = 38;

unsigned __int128 PowerOfTen(int exponent) {
    unsigned __int128 value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

std::string Digits(unsigned __int128 value) {
    std::string digits;
    // The body runs before the test so that zero gives "0" and not an empty string.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace

Decimal Decimal::FromUnits(__int128 units, int scale) {
    if (scale < 0 || scale > MaxScale) {
        throw vanta::ArgumentOutOfRangeError("scale");
    }
    Decimal value;
    value._units = units;
    value._scale = scale;
    return value;
}

Decimal Decimal::Parse(std::string_view text) {
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
        negative = text[position] == '-';
        ++position;
    }
    unsigned __int128 units = 0;
    int digits = 0;
    int scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') {
            throw vanta::FormatError("'" + std::string(text) + "' is not a decimal number.");
        }
        seenDigit = true;
        // Leading zeros do not use up the digit limit: "0.05" counts one digit but still gets
        // scale 2.
        if (units != 0 || c != '0') {
            ++digits;
        }
        if (digits > MaxDigits || (seenPoint && scale == MaxScale)) {
            throw vanta::FormatError("'" + std::string(text) + "' has more digits than a decimal holds.");
        }
        units = units * 10 + static_cast<unsigned>(c - '0');
        if (seenPoint) {
            ++scale;
        }
    }
    // Rejects "", "-" and "."; "5." and ".5" pass, since one digit on either side is enough.
    if (!seenDigit) {
        throw vanta::FormatError("'" + std::string(text) + "' is not a decimal number.");
    }
    auto signedUnits = static_cast<__int128>(units);
    return FromUnits(negative ? -signedUnits : signedUnits, scale);
}

std::string Decimal::ToFixedString(int digits) const {
    digits = std::max(digits, 0);
    const bool negative = _units < 0;
    // Adding 1 before negating keeps the lowest 128-bit value from overflowing.
    auto magnitude =
        negative ? static_cast<unsigned __int128>(-(_units + 1)) + 1 : static_cast<unsigned __int128>(_units);
    int scale = _scale;
    if (scale > digits) {
        // 12.345 to two digits: 12345 divided by 10 leaves 1234 and remainder 5, which rounds up
        // to 1235, printed as "12.35".
        const unsigned __int128 divisor = PowerOfTen(scale - digits);
        const unsigned __int128 remainder = magnitude % divisor;
        magnitude /= divisor;
        // Half away from zero: the sign is applied afterwards.
        if (remainder * 2 >= divisor) {
            ++magnitude;
        }
        scale = digits;
    }
    std::string text = Digits(magnitude);
    if (digits > 0) {
        text.append(static_cast<std::size_t>(digits - scale), '0');
        // Guarantees a digit before the point: 0.05 at two digits starts as "5", is padded to
        // "005" and becomes "0.05".
        if (text.size() <= static_cast<std::size_t>(digits)) {
            text.insert(0, static_cast<std::size_t>(digits) + 1 - text.size(), '0');
        }
        text.insert(text.size() - static_cast<std::size_t>(digits), 1, '.');
    }
    // Testing the rounded magnitude avoids "-0.00" for a value such as -0.004.
    if (negative && magnitude != 0) {
        text.insert(0, 1, '-');
    }
    return text;
}

} // namespace korvane::tessel::analyticssystem
