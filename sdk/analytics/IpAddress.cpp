/*
 * Converts addresses between text and network-order bytes with the system's inet functions; the
 * family flag set while parsing decides how the bytes are read back.
 */
#include "sdk/analytics/IpAddress.h"

#include "platform/core/Errors.h"

#include <arpa/inet.h>

namespace korvane::tessel::analyticssystem {

IpAddress IpAddress::Parse(std::string_view text) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    IpAddress address;
    // IPv4 fills only the first four of the sixteen bytes.
    if (inet_pton(AF_INET, copy.c_str(), address._bytes.data()) == 1) {
        return address;
    }
    if (inet_pton(AF_INET6, copy.c_str(), address._bytes.data()) == 1) {
        address._isV6 = true;
        return address;
    }
    throw vanta::FormatError("'" + copy + "' is not an IP address.");
}

std::string IpAddress::ToString() const {
    // Sized for the longest IPv6 text with its terminator, so IPv4 fits too.
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(_isV6 ? AF_INET6 : AF_INET, _bytes.data(), text, sizeof(text));
    return text;
}

} // namespace korvane::tessel::analyticssystem
