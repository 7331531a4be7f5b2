#include "sdk/analytics/AnalyticsEventSerializer.h"

#include "platform/core/Errors.h"
#include "platform/core/Utf.h"

#include <charconv>
#include <type_traits>

namespace korvane::tessel::analyticssystem {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// The inside of a JSON string with the standard escapes; malformed UTF-8 is written as U+FFFD.
void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        const auto c = static_cast<unsigned char>(text[position]);
        if (c >= 0x80) {
            const std::size_t start = position;
            const char32_t codePoint = vanta::DecodeUtf8At(text, position);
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
            if (c < 0x20) {
                out += "\\u00";
                out += HexDigits[c >> 4];
                out += HexDigits[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    AppendEscaped(out, text);
    out += '"';
}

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

// Keys are unique within the event, so joined keys can only collide when their lengths agree.
void CheckJoinedKeysUnique(const AnalyticsEventParameters& parameters) {
    for (auto a = parameters.begin(); a != parameters.end(); ++a) {
        const std::size_t length = a->Key.size() + a->Postfix.size();
        for (auto b = parameters.begin(); b != a; ++b) {
            if (b->Key.size() + b->Postfix.size() == length && b->Key + b->Postfix == a->Key + a->Postfix) {
                throw vanta::ArgumentError(
                    "An item with the same key has already been added. Key: " + a->Key + a->Postfix);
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
    CheckJoinedKeysUnique(parameters);
    out += '{';
    bool first = true;
    for (const auto& parameter : parameters) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += '"';
        AppendEscaped(out, parameter.Key);
        AppendEscaped(out, parameter.Postfix);
        out += "\":";
        AppendValue(out, parameter.Value);
    }
    out += '}';
}

} // namespace korvane::tessel::analyticssystem
