#pragma once
// Composite formatting: "{0} {1,10} {0,-5}" with positional, aligned placeholders and "{{" /
// "}}" escapes. Arguments print with the invariant rules: integers in plain decimal, floating
// point in shortest round-trip form, bool as "True"/"False", strings as they are, an empty
// optional as empty text, and any type with a ToString() member, or a ToString(value) found
// next to it (an enum's member names), through that.
#include "Errors.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vanta {

std::string ToInvariantString(double value);
std::string ToInvariantString(float value);
std::string ToInvariantString(long long value);
std::string ToInvariantString(unsigned long long value);
inline std::string ToInvariantString(bool value) {
    return value ? "True" : "False";
}
inline std::string ToInvariantString(std::string_view value) {
    return std::string(value);
}
inline std::string ToInvariantString(const std::string& value) {
    return value;
}
inline std::string ToInvariantString(const char* value) {
    return value ? std::string(value) : std::string();
}
inline std::string ToInvariantString(char value) {
    return std::string(1, value);
}

template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string ToInvariantString(T value) {
    if constexpr (std::is_signed_v<T>) {
        return ToInvariantString(static_cast<long long>(value));
    } else {
        return ToInvariantString(static_cast<unsigned long long>(value));
    }
}

template <typename T>
requires requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
}
std::string ToInvariantString(const T& value) {
    return value.ToString();
}

template <typename T>
requires requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
}
std::string ToInvariantString(const T& value) {
    return ToString(value);
}

template <typename T> std::string ToInvariantString(const std::optional<T>& value) {
    return value ? ToInvariantString(*value) : std::string();
}

// Fills `format` from already formatted arguments. A malformed format, an index past the
// arguments or a format specifier after ":" raises FormatError. Alignment pads to the width
// in UTF-16 code units: right-aligned when positive, left-aligned when negative.
std::string FormatWith(std::string_view format, const std::vector<std::string>& args);

template <typename... Args> std::string Format(std::string_view format, const Args&... args) {
    return FormatWith(format, std::vector<std::string>{ToInvariantString(args)...});
}

} // namespace vanta
