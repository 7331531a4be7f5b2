/*
 * Turns DateTime values into text and text back into DateTime values from one pattern language.
 * Both directions first pass the pattern through SplitPattern, so they agree on quoting, escapes
 * and how long a run of letters may be. Formatting then appends the output of each piece in turn,
 * while parsing moves one position through the text, collects the fields in locals and builds the
 * DateTime after the last piece. Failures in the pattern or in the text come out as FormatError.
 */
#include "DateTimeFormat.h"

#include "Errors.h"

#include <cctype>
#include <optional>
#include <vector>

namespace vanta {

namespace {

// One piece of a pattern: a specifier letter repeated `count` times, or a literal text.
struct PatternPiece {
    // Zero marks a literal, so a piece uses either `count` or `literal`, not both.
    char letter = 0; // 0 for a literal
    int count = 0;
    std::string literal;
};

bool IsSpecifier(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'f' ||
           c == 'F' || c == 't' || c == 'K';
}

// Scans left to right and takes the longest run of one specifier letter as one piece, so "yyyy" is
// a single piece with count 4. Throws FormatError for an overlong run, an unclosed quote or a
// backslash at the end of the pattern.
std::vector<PatternPiece> SplitPattern(std::string_view pattern) {
    std::vector<PatternPiece> pieces;
    // Neighbouring literals are joined into one piece, whether quoted, escaped or bare. The parser
    // depends on this when it looks for a "." at the end of the piece just before an F fraction.
    auto addLiteral = [&](std::string_view text) {
        if (pieces.empty() || pieces.back().letter != 0) {
            pieces.push_back({});
        }
        pieces.back().literal += text;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (IsSpecifier(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            const int count = static_cast<int>(j - i);
            // The longest run allowed for each letter: "MMM" is refused rather than read as a
            // month name. Fractions stop at seven digits, the full width of the ticks within a
            // second as both directions treat them.
            const int maxCount = c == 'y' ? 5 : (c == 'f' || c == 'F') ? 7 : c == 'K' ? 1 : 2;
            if (count > maxCount) {
                throw FormatError("Input string was not in a correct format.");
            }
            pieces.push_back({c, count, {}});
            i = j;
        } else if (c == '\'' || c == '"') {
            const std::size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) {
                throw FormatError("Cannot find a matching quote character for the character '" +
                                  std::string(1, c) + "'.");
            }
            // Only the text between the quotes is kept, and specifier letters inside it lose their
            // meaning: 'T' gives a plain T.
            addLiteral(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) {
                throw FormatError("Input string was not in a correct format.");
            }
            addLiteral(pattern.substr(i + 1, 1));
            i += 2;
        } else {
            addLiteral(pattern.substr(i, 1));
            ++i;
        }
    }
    return pieces;
}

// `digits` is a minimum width, not a limit: 5 with width 2 gives "05", but 2021 with width 2 stays
// "2021". Callers shorten the value first where it must fit. A negative value would get its zeros
// before the minus sign, so callers pass the magnitude.
void AppendPadded(std::string& out, long long value, int digits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) {
        out.append(static_cast<std::size_t>(digits) - text.size(), '0');
    }
    out += text;
}

} // namespace

std::string FormatDateTime(const DateTime& value, std::string_view pattern) {
    std::string out;
    for (const PatternPiece& piece : SplitPattern(pattern)) {
        const int n = piece.count;
        switch (piece.letter) {
        case 0:
            out += piece.literal;
            break;
        case 'y':
            // One or two letters keep only the last two digits of the year, so 2021 gives "21";
            // longer runs write the whole year, padded to n.
            AppendPadded(out, n <= 2 ? value.Year() % 100 : value.Year(), n);
            break;
        case 'M':
            AppendPadded(out, value.Month(), n);
            break;
        case 'd':
            AppendPadded(out, value.Day(), n);
            break;
        case 'H':
            AppendPadded(out, value.Hour(), n);
            break;
        case 'h':
            // Midnight and noon both show as 12 on a twelve-hour clock: hour 0 gives 12, 12 gives
            // 12 and 13 gives 1.
            AppendPadded(out, value.Hour() % 12 == 0 ? 12 : value.Hour() % 12, n);
            break;
        case 'm':
            AppendPadded(out, value.Minute(), n);
            break;
        case 's':
            AppendPadded(out, value.Second(), n);
            break;
        case 'f': {
            long long fraction = value.Ticks() % TimeSpan::TicksPerSecond;
            // Drops the digits beyond n without rounding: 1234567 ticks under "fff" become 123.
            // The padding below restores leading zeros, so 0012345 gives "001".
            for (int i = n; i < 7; ++i)
                fraction /= 10;
            AppendPadded(out, fraction, n);
            break;
        }
        case 'F': {
            std::string digits;
            // Padding to seven digits comes before the cut, so leading zeros keep their place
            // value. With "FFF", 0500000 is cut to "050" and then trimmed to "05".
            AppendPadded(digits, value.Ticks() % TimeSpan::TicksPerSecond, 7);
            digits.resize(static_cast<std::size_t>(n));
            while (!digits.empty() && digits.back() == '0')
                digits.pop_back();
            // With no digits left, a "." just written would dangle, so it is taken back: "09."
            // becomes "09". This looks at the output itself, so whatever piece wrote the dot, it
            // goes.
            if (digits.empty() && !out.empty() && out.back() == '.') {
                out.pop_back();
            }
            out += digits;
            break;
        }
        case 't': {
            const std::string designator = value.Hour() < 12 ? "AM" : "PM";
            out += n == 1 ? designator.substr(0, 1) : designator;
            break;
        }
        case 'K':
            if (value.Kind() == DateTimeKind::Utc) {
                out += 'Z';
            } else if (value.Kind() == DateTimeKind::Local) {
                // The offset is the local clock reading minus the UTC reading of the same moment,
                // so it reflects the rules in force at that date rather than the current ones.
                const std::int64_t offsetMinutes =
                    (value.Ticks() - value.ToUniversalTime().Ticks()) / TimeSpan::TicksPerMinute;
                // The sign is written separately because division and remainder of a negative
                // number are both negative. An offset of -210 minutes gives "-", then 210 / 60 = 3
                // and 210 % 60 = 30, so "-03:30".
                const std::int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
                out += offsetMinutes < 0 ? '-' : '+';
                AppendPadded(out, magnitude / 60, 2);
                out += ':';
                AppendPadded(out, magnitude % 60, 2);
            }
            break;
        }
    }
    return out;
}

DateTime ParseDateTimeExact(std::string_view text, std::string_view pattern, DateTimeKind kind) {
    // Builds the error without throwing it, so each failure point throws the same message with the
    // whole input text.
    const auto fail = [&]() -> FormatError {
        return FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    };
    // Fields the pattern does not name keep these values, so a time-only pattern yields a time on
    // 1 January of year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    long long fractionTicks = 0;
    int meridiem = -1; // -1 none, 0 AM, 1 PM
    bool twelveHour = false;
    bool utc = false;
    std::optional<std::int64_t> offsetTicks;
    std::size_t pos = 0;

    // Single-letter numeric specifiers accept one or two digits; the others exactly their count.
    auto readDigits = [&](int minDigits, int maxDigits) {
        // Takes digits greedily up to maxDigits and leaves `pos` on the first character not taken.
        // No caller asks for more than seven digits, so the value cannot overflow.
        long long value = 0;
        int digits = 0;
        while (digits < maxDigits && pos < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[pos]))) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits < minDigits) {
            throw fail();
        }
        return value;
    };

    const std::vector<PatternPiece> pieces = SplitPattern(pattern);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const PatternPiece& piece = pieces[index];
        const int n = piece.count;
        const int minDigits = n == 1 ? 1 : n;
        const int maxDigits = n == 1 ? 2 : n;
        switch (piece.letter) {
        case 0: {
            // A view, so dropping the dot below leaves the piece itself unchanged.
            std::string_view literal = piece.literal;
            // The "." before an F fraction is left out when the fraction is.
            const bool fractionFollows = index + 1 < pieces.size() && pieces[index + 1].letter == 'F';
            if (fractionFollows && literal.ends_with('.') && text.substr(pos, literal.size()) != literal) {
                literal.remove_suffix(1);
            }
            // Near the end of the text substr returns a shorter view, which then fails the
            // comparison instead of reading past the end.
            if (text.substr(pos, literal.size()) != literal) {
                throw fail();
            }
            pos += literal.size();
            break;
        }
        case 'F': {
            const std::size_t start = pos;
            fractionTicks = readDigits(0, n);
            // Scales by the digits actually read, not by n, since an F fraction may be shorter:
            // "12" becomes 1200000 ticks. No digits at all leaves zero.
            for (std::size_t i = pos - start; i < 7; ++i)
                fractionTicks *= 10;
            break;
        }
        case 'K':
            // Text with neither Z nor a sign is accepted here and keeps the caller's `kind`,
            // matching the empty output for an unspecified kind.
            if (pos < text.size() && text[pos] == 'Z') {
                utc = true;
                ++pos;
            } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
                const bool negative = text[pos] == '-';
                ++pos;
                const long long hours = readDigits(2, 2);
                if (pos >= text.size() || text[pos] != ':')
                    throw fail();
                ++pos;
                const long long minutes = readDigits(2, 2);
                if (hours > 14 || minutes > 59)
                    throw fail();
                const std::int64_t ticks =
                    hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
                offsetTicks = negative ? -ticks : ticks;
            }
            break;
        case 'y':
            if (n <= 2) {
                // Two-digit years always land in 2000 to 2099, so "21" is read as 2021.
                year = 2000 + static_cast<int>(readDigits(minDigits, 2));
            } else {
                year = static_cast<int>(readDigits(n, n));
            }
            break;
        case 'M':
            month = static_cast<int>(readDigits(minDigits, maxDigits));
            break;
        case 'd':
            day = static_cast<int>(readDigits(minDigits, maxDigits));
            break;
        case 'H':
            hour = static_cast<int>(readDigits(minDigits, maxDigits));
            break;
        case 'h':
            hour = static_cast<int>(readDigits(minDigits, maxDigits));
            twelveHour = true;
            break;
        case 'm':
            minute = static_cast<int>(readDigits(minDigits, maxDigits));
            break;
        case 's':
            second = static_cast<int>(readDigits(minDigits, maxDigits));
            break;
        case 'f': {
            fractionTicks = readDigits(n, n);
            // Here the digit count is fixed at n, so "fff" reading "123" gives 1230000 ticks.
            for (int i = n; i < 7; ++i)
                fractionTicks *= 10;
            break;
        }
        case 't': {
            const std::size_t length = n == 1 ? 1 : 2;
            // Upper-casing a copy makes the match ignore case, so "pm" and "PM" are equal. Text
            // that ends too early gives a shorter string and fails.
            std::string designator(text.substr(pos, length));
            for (char& c : designator)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (designator == (n == 1 ? "A" : "AM")) {
                meridiem = 0;
            } else if (designator == (n == 1 ? "P" : "PM")) {
                meridiem = 1;
            } else {
                throw fail();
            }
            pos += length;
            break;
        }
        }
    }
    // The pattern must use up the whole text; trailing characters, spaces included, are an error.
    if (pos != text.size()) {
        throw fail();
    }
    if (twelveHour && (hour < 1 || hour > 12)) {
        throw fail();
    }
    // Applied after the loop because the designator may come before or after the hour. 12 AM
    // becomes 0, 12 PM stays 12 and 5 PM becomes 17.
    if (meridiem >= 0) {
        if (hour > 12) {
            throw fail();
        }
        hour = hour % 12 + (meridiem == 1 ? 12 : 0);
    }
    try {
        const DateTime read =
            DateTime(year, month, day, hour, minute, second, 0, kind).AddTicks(fractionTicks);
        if (utc) {
            // Relabels the value as UTC without moving the clock reading.
            return DateTime::SpecifyKind(read, DateTimeKind::Utc);
        }
        if (offsetTicks) {
            // Subtracting the offset gives the UTC moment, which is then converted to this
            // machine's zone: 18:05 with +03:00 is 15:05 UTC. The caller's `kind` plays no part
            // here.
            return DateTime(read.Ticks(), DateTimeKind::Utc).AddTicks(-*offsetTicks).ToLocalTime();
        }
        return read;
    } catch (const ArgumentOutOfRangeError&) {
        // Range errors raised while building or shifting the date are reported as a mismatch of
        // the text, so callers have one error type to handle.
        throw fail();
    }
}

} // namespace vanta
