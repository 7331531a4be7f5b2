#pragma once
// Whether a value of a generic request type stands for "none": only pointer-like and optional
// types can; numbers and texts never do.
#include <type_traits>

namespace korvane::tessel::network {

template <typename T> bool IsMissing(const T& value) {
    if constexpr (std::is_constructible_v<bool, const T&> && !std::is_arithmetic_v<T> && !std::is_enum_v<T>) {
        return !static_cast<bool>(value);
    } else {
        return false;
    }
}

} // namespace korvane::tessel::network
