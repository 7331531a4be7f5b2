/*
 * Turns numbers into invariant text and expands composite format strings in one left-to-right
 * pass. The header's Format template converts its arguments to text first, so FormatWith only has
 * to check syntax, copy and pad. Malformed input throws partway through, and the output built so
 * far is dropped.
 */
#include "CompositeFormat.h"

#include "Utf.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vanta {

namespace {

const char* const BadFormat = "Input string was not in a correct format.";
const char* const BadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";

// Shortest round-trip digits; fixed notation for decimal exponents in [-5, 15), as the
// invariant culture writes them, scientific ("1E+15", "1E-05") outside.
template <typename Float> std::string ShortestText(Float value) {
    // NaN and the infinities must leave here, as their to_chars text has no 'e' for the exponent
    // search below to find.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    // The scientific form comes first because its exponent picks the notation: 1234.5 gives
    // "1.2345e+03", exponent 3, so the fixed form "1234.5" is returned.
    auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // to_chars writes no terminator; the copy into a string supplies the one atoi needs.
    std::string text(buffer, scientific.ptr);
    const auto e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent >= -5 && exponent < 15) {
        auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return std::string(buffer, fixed.ptr);
    }
    text[e] = 'E';
    return text;
}

} // namespace

std::string ToInvariantString(double value) {
    return ShortestText(value);
}
std::string ToInvariantString(float value) {
    // Instantiated for float, so 0.1f prints as "0.1" and not with the extra digits a widened
    // double would show.
    return ShortestText(value);
}
std::string ToInvariantString(long long value) {
    return std::to_string(value);
}
std::string ToInvariantString(unsigned long long value) {
    return std::to_string(value);
}

std::string FormatWith(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    const std::size_t n = format.size();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && format[i] == ' ')
            ++i;
    };
    auto readNumber = [&](std::size_t limit) {
        if (i >= n || format[i] < '0' || format[i] > '9') {
            throw FormatError(BadFormat);
        }
        std::size_t value = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            value = value * 10 + static_cast<std::size_t>(format[i] - '0');
            // Testing after each digit stops a long run of digits before value can overflow. The
            // limit is exclusive, so 999999 is the largest number accepted.
            if (value >= limit) {
                throw FormatError(BadFormat);
            }
            ++i;
        }
        return value;
    };
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError(BadFormat);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        // No blanks are skipped before the index, so "{ 0}" throws while "{0 , -5 }" is accepted.
        const std::size_t index = readNumber(1'000'000);
        skipBlanks();
        bool leftAlign = false;
        std::size_t width = 0;
        if (i < n && format[i] == ',') {
            ++i;
            skipBlanks();
            if (i < n && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            width = readNumber(1'000'000);
            skipBlanks();
        }
        if (i < n && format[i] == ':') {
            // Arguments arrive already formatted, so a specifier could not be honoured.
            throw FormatError(BadFormat);
        }
        if (i >= n || format[i] != '}') {
            throw FormatError(BadFormat);
        }
        ++i;
        // Checked only after the whole placeholder has parsed, so a syntax error is reported ahead
        // of a bad index.
        if (index >= args.size()) {
            throw FormatError(BadIndex);
        }
        const std::string& arg = args[index];
        const std::size_t length = width > 0 ? Utf16Length(arg) : 0;
        // Text at or over the width is kept whole with no padding. For "{0,5}" and "ab", length is
        // 2 and three spaces go in front.
        const std::size_t padding = length < width ? width - length : 0;
        if (!leftAlign)
            out.append(padding, ' ');
        out += arg;
        if (leftAlign)
            out.append(padding, ' ');
    }
    return out;
}

} // namespace vanta
