#pragma once
// The reader of the line formats (scripts, recordings, crash reports): a text taken a line at a
// time, each line word by word, and one form for every fault, "NAME:LINE: message".
#include "platform/core/Errors.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vanta {

// A fault in a text of lines; its message is "NAME:LINE: message". Line 0 is the file as a whole
// (one that cannot be read).
class LineError : public FormatError {
public:
    LineError(std::string_view name, int line, const std::string& message);
    int Line() const { return _line; }
    // "NAME:LINE: ", for faults found after the text was read (a script line that fails as it runs).
    static std::string Prefix(std::string_view name, int line);

private:
    int _line;
};

// The words of one line. Words are separated by spaces and tabs; every fault names the line.
class LineWords {
public:
    LineWords(std::string_view line, std::string_view name, int number)
        : _rest(line), _name(name), _number(number) {}

    [[noreturn]] void Fail(const std::string& message) const;
    bool AtEnd();
    // The next character after blanks; '\0' at the end.
    char Next();
    // "missing WHAT" when there is none.
    std::string_view Word(const char* what);
    // The rest of the line after blanks, as it stands.
    std::string Rest(const char* what);
    template <typename T> T Integer(const char* what);
    // A finite number.
    float Float(const char* what);
    // A text in double quotes, as QuoteText writes it.
    std::string Quoted(const char* what);
    // "unexpected ..." when anything but blanks is left.
    void ExpectEnd();

private:
    void SkipBlanks();

    std::string_view _rest;
    std::string_view _name;
    int _number;
};

// A text's lines, numbered from 1. A line ends at LF or at CRLF; the last may have no end.
class LineReader {
public:
    static constexpr std::size_t Unbounded = std::numeric_limits<std::size_t>::max();

    // A line longer than maxLineBytes (without its end) is a fault.
    LineReader(std::string_view name, std::string_view text, std::size_t maxLineBytes = Unbounded)
        : _name(name), _rest(text), _maxLineBytes(maxLineBytes) {}

    // Moves to the next line; false after the last, and the number is then the line after it.
    bool Next();
    std::string_view Line() const { return _line; }
    int Number() const { return _number; }
    // Whether the line had its line end: a text cut short ends inside its last line.
    bool Ended() const { return _ended; }
    LineWords Words() const { return LineWords(_line, _name, _number); }
    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::string_view _name;
    std::string_view _rest;
    std::size_t _maxLineBytes;
    std::string_view _line;
    int _number = 0;
    bool _ended = false;
};

// The whole word as a number, or nullopt (for an integer, also one out of T's range).
template <typename T> std::optional<T> ReadInteger(std::string_view word) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}
// Finite numbers only.
std::optional<float> ReadFloat(std::string_view word);

// The text in double quotes with \\, \", \n, \r, \t escaped and other control and non-ASCII bytes
// as \xHH, so that any bytes stand on one line and read back through LineWords::Quoted.
std::string QuoteText(std::string_view text);

template <typename T> T LineWords::Integer(const char* what) {
    const std::string_view word = Word(what);
    const auto value = ReadInteger<T>(word);
    if (!value) {
        Fail(std::string(what) + " '" + std::string(word) + "' is not a whole number in range");
    }
    return *value;
}

} // namespace vanta
