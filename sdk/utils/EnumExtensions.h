#pragma once
// Flag tests over any enumeration, bits taken as unsigned 64-bit values.
#include <cstdint>
#include <optional>
#include <type_traits>

namespace korvane::tessel::utils {

struct EnumExtensions {
    template <typename E>
    requires std::is_enum_v<E>
    static bool HasFlags(E variable, E flags) {
        auto bits = Bits(flags);
        return (Bits(variable) & bits) == bits;
    }

    // Either value missing: false.
    template <typename E>
    requires std::is_enum_v<E>
    static bool HasFlags(const std::optional<E>& variable, const std::optional<E>& flags) {
        return variable && flags && HasFlags(*variable, *flags);
    }

private:
    template <typename E> static std::uint64_t Bits(E value) {
        return static_cast<std::uint64_t>(static_cast<std::underlying_type_t<E>>(value));
    }
};

} // namespace korvane::tessel::utils
