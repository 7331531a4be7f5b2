/*
 * Parses a Content-Type value by moving one cursor over the text from left to right, and writes it
 * back as text. Parameter values are stored raw, with quotes and escapes, and are unquoted when
 * looked up by name, so ToString needs no quoting of its own. The cursor views the caller's text,
 * while the result owns copies.
 */
#include "sdk/http/ContentTypeValue.h"

#include <algorithm>

namespace korvane::tessel::network {

namespace {

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // Separators such as "/", ";", "=", the double quote and spaces are not in the set, which is
    // what makes Token stop at them.
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct Reader {
    std::string_view text;
    std::size_t position = 0;

    bool AtEnd() const { return position >= text.size(); }
    void SkipSpaces() {
        while (!AtEnd() && (text[position] == ' ' || text[position] == '\t')) {
            ++position;
        }
    }
    bool Take(char c) {
        if (!AtEnd() && text[position] == c) {
            ++position;
            return true;
        }
        return false;
    }
    std::string Token() {
        std::size_t start = position;
        while (!AtEnd() && IsTokenChar(text[position])) {
            ++position;
        }
        return std::string(text.substr(start, position - start));
    }
    // A quoted string kept with its quotes, so ToString gives it back as it came.
    std::optional<std::string> Quoted() {
        // The cursor must be on the opening quote, which is stepped over without a test.
        std::size_t start = position;
        ++position;
        while (!AtEnd()) {
            char c = text[position++];
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\') {
                if (AtEnd()) {
                    return std::nullopt;
                }
                ++position;
            } else if (c == '"') {
                return std::string(text.substr(start, position - start));
            } else if (c == '\r' || c == '\n') {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
};

std::string Unquote(const std::string& value) {
    if (value.size() < 2 || value.front() != '"') {
        return value;
    }
    std::string result;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // The last character is the closing quote, so a backslash right before it is kept as it is
        // instead of escaping it. Otherwise the backslash is dropped and the next character
        // copied: "a\"b" gives a"b.
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        result += value[i];
    }
    return result;
}

} // namespace

std::optional<ContentTypeValue> ContentTypeValue::Parse(std::string_view text) {
    Reader reader{text};
    reader.SkipSpaces();
    std::string type = reader.Token();
    if (type.empty() || !reader.Take('/')) {
        return std::nullopt;
    }
    std::string subtype = reader.Token();
    if (subtype.empty()) {
        return std::nullopt;
    }
    ContentTypeValue result{type + "/" + subtype, {}};
    reader.SkipSpaces();
    while (reader.Take(';')) {
        reader.SkipSpaces();
        if (reader.AtEnd()) {
            break; // a trailing ";" is tolerated
        }
        std::string name = reader.Token();
        // No spaces are accepted around the equals sign, so "charset =utf-8" makes the whole parse
        // fail.
        if (name.empty() || !reader.Take('=')) {
            return std::nullopt;
        }
        std::string value;
        if (!reader.AtEnd() && text[reader.position] == '"') {
            auto quoted = reader.Quoted();
            if (!quoted) {
                return std::nullopt;
            }
            value = *quoted;
        } else {
            value = reader.Token();
            if (value.empty()) {
                return std::nullopt;
            }
        }
        result.Parameters.emplace_back(std::move(name), std::move(value));
        reader.SkipSpaces();
    }
    // Leftover text means a malformed value: "text/plain x" stops at the x and is rejected.
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> ContentTypeValue::Parameter(std::string_view name) const {
    for (const auto& [key, value] : Parameters) {
        // The sizes are compared first because std::equal would otherwise read past a shorter
        // name. With duplicate parameters the first one wins.
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return LowerAscii(a) == LowerAscii(b);
            })) {
            return Unquote(value);
        }
    }
    return std::nullopt;
}

std::string ContentTypeValue::ToString() const {
    std::string text = MediaType;
    for (const auto& [name, value] : Parameters) {
        // Spacing is normalized: "text/plain;a=b" comes back as "text/plain; a=b".
        text.append("; ").append(name).append("=").append(value);
    }
    return text;
}

} // namespace korvane::tessel::network
