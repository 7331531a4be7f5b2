#pragma once
// An IPv4 or IPv6 address, written in its standard text form.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::tessel::analyticssystem {

class IpAddress {
public:
    // "192.0.2.1", "2001:db8::1"; FormatError for anything else.
    static IpAddress Parse(std::string_view text);

    bool IsIPv6() const { return _isV6; }
    // Dotted decimal for IPv4, the shortest RFC 5952 form for IPv6.
    std::string ToString() const;

private:
    std::array<std::uint8_t, 16> _bytes{};
    bool _isV6 = false;
};

} // namespace korvane::tessel::analyticssystem
