/*
 * Builds number, money and time texts from plain values, mostly through file-local helpers. Text
 * gives the invariant form, Grouped rounds to a whole number and spaces its digits in threes, and
 * ParseNumber turns input text into a double or throws. Two rounding rules coexist: WholeDigits
 * takes halves away from zero, while RoundToEven, used for shortened values with a suffix, takes
 * them to the even neighbour.
 */
#include "StringUtils.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/Errors.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The decimal digits of |value| rounded half away from zero to a whole number. Rounding works on
// the shortest round-trip digits, so 0.5, 2.5 and 1234.5 round as written.
std::string WholeDigits(double value) {
    char buffer[64];
    // Scientific form has one digit before the point: 1234.5 arrives as 1.2345e+03, which yields
    // the digits "12345" and, from exponent 3, four integer digits.
    auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific).ptr;
    std::string text(buffer, end);
    const auto e = text.find('e');
    std::string digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
    const int integerDigits = std::atoi(text.c_str() + e + 1) + 1;
    // Below 1 only the first decimal matters: 0.5 has exponent -1 and gives "1", 0.05 has exponent
    // -2 and gives "0".
    if (integerDigits <= 0) {
        return integerDigits == 0 && digits[0] >= '5' ? "1" : "0";
    }
    std::string whole = digits.substr(0, std::min<std::size_t>(digits.size(), integerDigits));
    // The shortest form drops trailing zeros: 1000000 comes as "1" and is padded back to seven
    // digits.
    whole.append(static_cast<std::size_t>(integerDigits) - whole.size(), '0');
    if (digits.size() > static_cast<std::size_t>(integerDigits) && digits[integerDigits] >= '5') {
        std::size_t i = whole.size();
        // The carry runs through trailing nines: 999.5 turns "999" into "000", then gains a
        // leading 1 for "1000".
        while (i > 0 && whole[i - 1] == '9') {
            whole[--i] = '0';
        }
        if (i == 0) {
            whole.insert(whole.begin(), '1');
        } else {
            ++whole[i - 1];
        }
    }
    return whole;
}

// Joins groups of three characters counted from the right.
std::string GroupThrees(const std::string& text, const std::string& separator) {
    std::string out;
    // Length of the first group: seven characters give 1, six give 3, so no separator leads the
    // text.
    const std::size_t lead = text.size() % 3 == 0 ? 3 : text.size() % 3;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0) {
            out += separator;
        }
        out += text[i];
    }
    return out;
}

// The "#,0" pattern: rounded to a whole number, integer digits in groups of three.
std::string Grouped(double value) {
    // Infinity and NaN have no exponent for WholeDigits to find, so they leave here.
    if (!std::isfinite(value)) {
        return vanta::ToInvariantString(value);
    }
    std::string digits = WholeDigits(value);
    std::string grouped = GroupThrees(digits, StringUtils::NumberGroupSeparator);
    // A value that rounds to zero reads "0", never "-0".
    return value < 0 && digits != "0" ? "-" + grouped : grouped;
}

std::string Text(double value) {
    return vanta::ToInvariantString(value);
}

double RoundToEven(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    // In the default rounding mode nearbyint takes ties to even: 1.25 to one digit scales to 12.5,
    // rounds to 12 and gives 1.2.
    return std::nearbyint(value * scale) / scale;
}

double ParseNumber(const std::string& input) {
    std::size_t begin = input.find_first_not_of(" \t\r\n");
    std::size_t last = input.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        throw vanta::FormatError("The input string '" + input + "' was not in a correct format.");
    }
    const char* first = input.data() + begin;
    const char* end = input.data() + last + 1;
    // from_chars refuses a leading plus, so it is skipped, except before a minus, or "+-5" would
    // pass as -5.
    if (*first == '+' && end - first > 1 && first[1] != '-') {
        ++first;
    }
    double value = 0;
    auto [stop, error] = std::from_chars(first, end, value);
    if (error == std::errc::result_out_of_range) {
        // Out of the double range: what the text says, as far as a double can hold it.
        value = std::strtod(std::string(first, end).c_str(), nullptr);
    } else if (error != std::errc() || stop != end) {
        throw vanta::FormatError("The input string '" + input + "' was not in a correct format.");
    }
    return value;
}

} // namespace

const std::string StringUtils::CurrencySpace = "\u00A0";

std::string StringUtils::DefaultDigitDelimiter() {
    return "\u00A0";
}

std::string StringUtils::CurrencyFormat(const std::string& input) {
    const double x = ParseNumber(input);
    const std::size_t dot = input.find('.');
    // With so large a limit NumberFormat returns the grouped whole number. Zero without a dot goes
    // on below and keeps its digits as typed.
    if (x != 0 && dot == std::string::npos) {
        return NumberFormat(x, std::numeric_limits<int>::max(), 0, true, true, true);
    }
    std::string whole = input.substr(0, dot);
    // The sign stays with the digits rather than forming a group of its own.
    std::string sign;
    if (!whole.empty() && (whole[0] == '-' || whole[0] == '+')) {
        sign = whole.substr(0, 1);
        whole.erase(0, 1);
    }
    std::string out = sign + GroupThrees(whole, CurrencySpace);
    if (dot != std::string::npos) {
        out += input.substr(dot);
    }
    return out;
}

std::string StringUtils::DateFormatHoursMinutesSecundes(int seconds) {
    const int h = seconds / 3600;
    // For 3700 seconds h is 1, m is 61 - 60 = 1 and s is 40; minutes are not padded.
    const int m = seconds / 60 - h * 60;
    const int s = seconds % 60;
    const std::string secondsText = s >= 0 && s <= 9 ? "0" + std::to_string(s) : std::to_string(s);
    if (h != 0) {
        return vanta::Format("{0}:{1}:{2}", h, m, secondsText);
    }
    return vanta::Format("{0}:{1}", m, secondsText);
}

std::string StringUtils::TimeFormat(int value) {
    return value >= 0 && value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string StringUtils::LongToStringFormat(double value) {
    return Grouped(value);
}

std::string StringUtils::ShortNumberFormat(double value, int afrerDot) {
    if (value < 1000) {
        return Grouped(value);
    }
    double v = value / 1000;
    const char* suffix = "K";
    if (v >= 1000) {
        v /= 1000;
        suffix = "M";
        if (v >= 1000) {
            v /= 1000;
            suffix = "B";
        }
    }
    // Zero decimals cut instead of rounding: 1999 gives "1K", but "2K" with one decimal.
    v = afrerDot != 0 ? RoundToEven(v, afrerDot) : std::floor(v);
    return Text(v) + suffix;
}

std::string StringUtils::NumberFormat(double value, int resultLength, int maxDigitsAfterDot, bool dotConsider,
                                      bool letterConsider, bool splitDecades) {
    std::string s = Text(value);
    // The length is measured before grouping, so 1234567 with resultLength 7 still becomes "1 234
    // 567".
    if (resultLength >= 1 && s.size() <= static_cast<std::size_t>(resultLength)) {
        return splitDecades ? Grouped(value) : s;
    }
    // Infinity never shrinks; shortening it would not end.
    if (!std::isfinite(value)) {
        return s;
    }
    const std::string sign = value > 0 ? "" : "-";
    const long long room = static_cast<long long>(resultLength) - (letterConsider ? 1 : 0);
    int level = 1;
    double a = std::fabs(value);
    double c = 0;
    long long n = 0;
    // Take 1234567 with resultLength 4, two decimals, and dot and letter both counted: room is 3,
    // the first pass gives 1234.57 with four integer digits, one too many, and the second gives
    // 1.23 at level 2.
    while (true) {
        a /= 1000;
        c = RoundToEven(a, maxDigitsAfterDot);
        n = static_cast<long long>(Text(std::floor(c)).size());
        // Once c is 0 dividing again changes nothing, so without room for one digit this stops.
        if (n <= room || c == 0) {
            break;
        }
        ++level;
        a = c;
    }
    std::string t = Text(c);
    if (c != std::floor(c)) {
        // k is the number of decimals that fit. In the example above it is 3 - 1 - 1 = 1, so
        // "1.23" is cut, not rounded, to "1.2" and the result is "1.2M"; with dotConsider off k is
        // 2 and the result "1.23M". When no decimal fits, the dot is dropped too.
        const long long k = std::min<long long>(maxDigitsAfterDot, room + (dotConsider ? 0 : 1) - n - 1);
        const long long keep = k > 0 ? n + k + 1 : n;
        t = t.substr(0,
                     static_cast<std::size_t>(std::min<long long>(keep, static_cast<long long>(t.size()))));
    }
    return sign + t + (level < LEVELS_SIGNS_COUNT ? LEVELS_SIGNS[static_cast<std::size_t>(level)] : "");
}
