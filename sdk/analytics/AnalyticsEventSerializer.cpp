/*
 * Writes an event as one JSON object straight into a string. The joined keys are checked first,
 * then each parameter goes out as an escaped key with its postfix, a colon and a value written
 * according to the type it holds. Strings, both in keys and in values, pass through the same
 * escaping routine. The key check has to mirror that routine's handling of malformed UTF-8, or two
 * keys could come out equal unnoticed.
 */
#include "sdk/analytics/AnalyticsEventSerializer.h"

#include "platform/core/Errors.h"
#include "platform/core/Utf.h"

#include <charconv>
#include <type_traits>
#include <vector>

namespace korvane::tessel::analyticssystem {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// True for the bytes that end a plain run: control characters, the quote, the backslash and every
// byte of a non-ASCII sequence. 0x7F is let through, as JSON does not require it to be escaped.
bool NeedsCare(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

// The inside of a JSON string with the standard escapes; malformed UTF-8 is written as U+FFFD.
void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        // Plain runs go in one piece.
        std::size_t run = position;
        while (run < text.size() && !NeedsCare(static_cast<unsigned char>(text[run]))) {
            ++run;
        }
        out.append(text.data() + position, run - position);
        position = run;
        if (position == text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[position]);
        if (c >= 0x80) {
            // The decoder moves position past what it has read, so the start must be kept to copy
            // the original bytes.
            const std::size_t start = position;
            const char32_t codePoint = vanta::DecodeUtf8At(text, position);
            // A genuine U+FFFD in the text takes this branch too; writing it again gives the same
            // character, so the two cases need no telling apart.
            if (codePoint == vanta::ReplacementCharacter) {
                vanta::AppendUtf8(out, codePoint);
            } else {
                out.append(text.substr(start, position - start));
            }
            continue;
        }
        ++position;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += HexDigits[c >> 4];
            out += HexDigits[c & 0xF];
        }
    }
}

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    AppendEscaped(out, text);
    out += '"';
}

// The longest 64-bit value, -9223372036854775808, takes 20 characters, so the buffer of 24 cannot
// overflow and the error code needs no look. to_chars also ignores the locale, which keeps digit
// grouping out of the JSON.
template <typename T> void AppendNumber(std::string& out, T value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void AppendValue(std::string& out, const AnalyticsEventValue& value) {
    std::visit(
        [&out](const auto& data) {
            using T = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<T, std::string>) {
                AppendString(out, data);
            } else if constexpr (std::is_integral_v<T>) {
                AppendNumber(out, data);
            } else {
                out += '[';
                bool first = true;
                for (const auto& element : data) {
                    if (!first) {
                        out += ',';
                    }
                    first = false;
                    if constexpr (std::is_same_v<typename T::value_type, std::string>) {
                        AppendString(out, element);
                    } else {
                        AppendNumber(out, element);
                    }
                }
                out += ']';
            }
        },
        value.Data);
}

// Take key "x" with postfix "/s/s" and key "x/s" with postfix "/s". The split is 1: "x" matches,
// the "/s" left of the longer key matches the start of the shorter one's postfix, and the
// remaining "/s" matches the other postfix, so both join to "x/s/s". Equal total lengths are a
// precondition: they guarantee that the shorter key's postfix reaches past the split, where substr
// would otherwise throw.
bool SameJoinedKey(const AnalyticsEventParameter& a, const AnalyticsEventParameter& b) {
    // Compares a.Key + a.Postfix with b.Key + b.Postfix (of equal lengths) without building either.
    const AnalyticsEventParameter& shorter = a.Key.size() <= b.Key.size() ? a : b;
    const AnalyticsEventParameter& longer = &shorter == &a ? b : a;
    const std::string_view longKey = longer.Key;
    const std::size_t split = shorter.Key.size();
    return longKey.substr(0, split) == shorter.Key &&
           longKey.substr(split) == std::string_view(shorter.Postfix).substr(0, longKey.size() - split) &&
           std::string_view(shorter.Postfix).substr(longKey.size() - split) == longer.Postfix;
}

[[noreturn]] void ThrowSameKey(const AnalyticsEventParameter& parameter) {
    throw vanta::ArgumentError("An item with the same key has already been added. Key: " + parameter.Key +
                               parameter.Postfix);
}

// Keys are unique within the event, so joined keys can only collide when their lengths agree.
void CheckJoinedKeysUnique(const AnalyticsEventParameters& parameters) {
    bool malformed = false;
    for (auto a = parameters.begin(); a != parameters.end(); ++a) {
        malformed = malformed || !vanta::IsValidUtf8(a->Key) || !vanta::IsValidUtf8(a->Postfix);
        const std::size_t length = a->Key.size() + a->Postfix.size();
        for (auto b = parameters.begin(); b != a; ++b) {
            // The length comparison must stay first, as SameJoinedKey depends on it.
            if (b->Key.size() + b->Postfix.size() == length && SameJoinedKey(*a, *b)) {
                ThrowSameKey(*a);
            }
        }
    }
    // Well-formed text keeps distinct keys distinct when written, so comparing the raw bytes was
    // enough.
    if (!malformed) {
        return;
    }
    // Malformed sequences are all written as U+FFFD, so different keys can come out the same.
    std::vector<std::string> written;
    written.reserve(parameters.size());
    for (const auto& parameter : parameters) {
        // Key and postfix are sanitized separately because AppendEvent escapes them separately. A
        // sequence cut in two by the join is therefore malformed on both sides, here as in the
        // output.
        written.push_back(vanta::SanitizeUtf8(parameter.Key) + vanta::SanitizeUtf8(parameter.Postfix));
        // Stops before the last entry, which is the one just added and would match itself.
        for (std::size_t i = 0; i + 1 < written.size(); ++i) {
            if (written[i] == written.back()) {
                ThrowSameKey(parameter);
            }
        }
    }
}

} // namespace

std::string AnalyticsEventSerializer::SerializeEvent(const IAnalyticsEvent& evt) {
    std::string out;
    AppendEvent(out, evt);
    return out;
}

void AnalyticsEventSerializer::AppendEvent(std::string& out, const IAnalyticsEvent& evt) {
    const auto& parameters = evt.EventParameters();
    // Runs before the first append, so a key collision leaves the caller's text as it was.
    CheckJoinedKeysUnique(parameters);
    out += '{';
    bool first = true;
    for (const auto& parameter : parameters) {
        if (!first) {
            out += ',';
        }
        first = false;
        // Key and postfix share one pair of quotes: "level" with "/ui8" and the value 5 gives
        // "level/ui8":5.
        out += '"';
        AppendEscaped(out, parameter.Key);
        AppendEscaped(out, parameter.Postfix);
        out += "\":";
        AppendValue(out, parameter.Value);
    }
    out += '}';
}

} // namespace korvane::tessel::analyticssystem
