/*
 * Cuts a text into numbered lines and each line into words, numbers and quoted texts, throwing a
 * LineError with the name and line number at a fault. LineReader::Next must succeed before Words,
 * which gives a LineWords its own cursor over the current line; reads there consume from the
 * front, so calls follow the order of the format. Lines and words are views into the caller's
 * text, which must outlive them, while Rest and Quoted return copies. QuoteText writes what Quoted
 * reads back.
 */
#include "platform/core/LineReader.h"

#include <cmath>

namespace vanta {

namespace {

constexpr std::string_view Hex = "0123456789abcdef";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

LineError::LineError(std::string_view name, int line, const std::string& message)
    : FormatError(Prefix(name, line) + message), _line(line) {}

std::string LineError::Prefix(std::string_view name, int line) {
    return std::string(name) + ":" + std::to_string(line) + ": ";
}

void LineWords::Fail(const std::string& message) const {
    throw LineError(_name, _number, message);
}

void LineWords::SkipBlanks() {
    while (!_rest.empty() && IsBlank(_rest.front())) {
        _rest.remove_prefix(1);
    }
}

bool LineWords::AtEnd() {
    SkipBlanks();
    return _rest.empty();
}

// Only peeks: the character stays for the following read, though the blanks before it are gone.
char LineWords::Next() {
    SkipBlanks();
    return _rest.empty() ? '\0' : _rest.front();
}

void LineWords::ExpectEnd() {
    if (!AtEnd()) {
        Fail("unexpected '" + std::string(_rest.substr(0, 40)) + "'");
    }
}

std::string_view LineWords::Word(const char* what) {
    SkipBlanks();
    std::size_t end = 0;
    while (end < _rest.size() && !IsBlank(_rest[end])) {
        ++end;
    }
    if (end == 0) {
        Fail(std::string("missing ") + what);
    }
    const std::string_view word = _rest.substr(0, end);
    _rest.remove_prefix(end);
    return word;
}

std::string LineWords::Rest(const char* what) {
    SkipBlanks();
    if (_rest.empty()) {
        Fail(std::string("missing ") + what);
    }
    std::string rest(_rest);
    _rest = {};
    return rest;
}

float LineWords::Float(const char* what) {
    const std::string_view word = Word(what);
    const auto value = ReadFloat(word);
    if (!value) {
        Fail(std::string(what) + " '" + std::string(word) + "' is not a number");
    }
    return *value;
}

std::string LineWords::Quoted(const char* what) {
    SkipBlanks();
    if (_rest.empty() || _rest.front() != '"') {
        Fail(std::string(what) + " must be a text in double quotes");
    }
    std::string text;
    std::size_t i = 1;
    for (; i < _rest.size() && _rest[i] != '"'; ++i) {
        if (_rest[i] != '\\') {
            text += _rest[i];
            continue;
        }
        // A backslash as the last byte leaves i at the size, which the check after the loop
        // reports as a missing closing quote.
        if (++i == _rest.size()) {
            break;
        }
        switch (_rest[i]) {
        case '\\':
        case '"':
            text += _rest[i];
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            const auto high = i + 1 < _rest.size() ? Hex.find(_rest[i + 1]) : std::string_view::npos;
            const auto low = i + 2 < _rest.size() ? Hex.find(_rest[i + 2]) : std::string_view::npos;
            if (high == std::string_view::npos || low == std::string_view::npos) {
                Fail(std::string(what) + " has a \\x not followed by two lower-case hex digits");
            }
            // For \x4a, high is 4 and low is 10, giving 4 * 16 + 10 = 74, 'J'. The index then
            // stops on the second digit, and the loop's own step moves past it.
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            Fail(std::string(what) + " has an unknown escape \\" + _rest[i]);
        }
    }
    if (i >= _rest.size()) {
        Fail(std::string(what) + " has no closing quote");
    }
    // i is the index of the closing quote, so i + 1 bytes drop the quote as well.
    _rest.remove_prefix(i + 1);
    return text;
}

bool LineReader::Next() {
    // Counted before the end check, so a text of one line gives number 1, then false with number
    // 2.
    ++_number;
    if (_rest.empty()) {
        _line = {};
        _ended = false;
        return false;
    }
    const std::size_t end = _rest.find('\n');
    _ended = end != std::string_view::npos;
    _line = _rest.substr(0, end);
    _rest.remove_prefix(_ended ? end + 1 : _rest.size());
    // A CR belongs to the line end only before an LF; on a last line without one it stays in the
    // line.
    if (_ended && !_line.empty() && _line.back() == '\r') {
        _line.remove_suffix(1);
    }
    if (_line.size() > _maxLineBytes) {
        Fail("the line is longer than " + std::to_string(_maxLineBytes) + " bytes");
    }
    return true;
}

void LineReader::Fail(const std::string& message) const {
    throw LineError(_name, _number, message);
}

std::optional<float> ReadFloat(std::string_view word) {
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars accepts inf and nan, and stops without an error at the first character it cannot
    // use, so "1.5x" is caught only by the end check.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string QuoteText(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 are negative and would index Hex out of bounds;
        // unsigned, 0xE9 becomes \xe9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte >= 0x7F) {
            quoted += "\\x";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

} // namespace vanta
