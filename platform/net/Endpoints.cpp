/*
 * Turns the text of a setting into a normalised http or https origin, or into a marker URL that
 * carries the key when there is no usable one. Origin does the lookup, passes the value through
 * ValidateOrigin and falls back to the marker, so its callers get a string they can build on
 * either way. UnsetEndpointOf later takes the key back out of such a URL, which lets
 * WebRequest::Send fail with a message that names the endpoint. The one state kept between calls
 * is Origin's set of bad values already reported.
 */
#include "Endpoints.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/LogQuote.h"
#include "platform/core/Settings.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace vanta {

namespace {

// ValidateOrigin accepts only http and https, so no configured origin can be mistaken for this
// marker.
constexpr const char* UnsetScheme = "unset://";

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char may hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsHostNameChar(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(unsigned char c) {
    return std::isxdigit(c) || c == ':' || c == '.';
}

Endpoints::Validation Invalid(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

} // namespace

Endpoints::Validation Endpoints::ValidateOrigin(const std::string& text) {
    auto schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) {
        return Invalid("an origin is written scheme://host[:port]");
    }
    std::string scheme = Lower(text.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") {
        return Invalid("only http and https are allowed");
    }
    std::string authority = text.substr(schemeEnd + 3);
    // "https://host/" is how people often write an origin; the lone slash is no path.
    if (!authority.empty() && authority.back() == '/') {
        // Only one slash is dropped, so "host//" still holds one and is refused below as a path.
        authority.pop_back();
    }
    // This must come before the split at the colon: "user:pw@host" would otherwise be read as host
    // "user" with port "pw@host".
    if (authority.find('@') != std::string::npos) {
        return Invalid("user information is not allowed");
    }
    if (authority.find('?') != std::string::npos) {
        return Invalid("a query is not allowed");
    }
    if (authority.find('#') != std::string::npos) {
        return Invalid("a fragment is not allowed");
    }
    if (authority.find('/') != std::string::npos) {
        return Invalid("a path is not allowed");
    }

    std::string host;
    std::string port;
    // A bracketed address holds colons of its own, so its port is looked for only behind the
    // closing bracket.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) {
            return Invalid("the IPv6 address is not closed by ']'");
        }
        // For "[a:b]" close is 4, so three characters are taken from index 1, without the
        // brackets.
        std::string address = authority.substr(1, close - 1);
        if (address.empty() ||
            !std::all_of(address.begin(), address.end(), [](unsigned char c) { return IsIpv6Char(c); })) {
            return Invalid("the IPv6 address is not valid");
        }
        // The brackets stay in the host, since the rebuilt origin needs them to tell the address
        // from the port.
        host = authority.substr(0, close + 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return Invalid("unexpected text after the IPv6 address");
            }
            port = rest.substr(1);
            if (port.empty()) {
                return Invalid("the port is empty");
            }
        }
    } else {
        // Without a colon the whole text is the host. A second colon ends up in the port, where
        // the digit test refuses it.
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) {
                return Invalid("the port is empty");
            }
        }
        if (host.empty()) {
            return Invalid("the host is empty");
        }
        if (!std::all_of(host.begin(), host.end(), [](unsigned char c) { return IsHostNameChar(c); })) {
            return Invalid("the host name holds characters a host name cannot hold");
        }
    }
    if (!port.empty()) {
        // At most five digits reach std::stoi, so it cannot overflow; 99999 is then caught by the
        // range check.
        if (port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); })) {
            return Invalid("the port is not a number");
        }
        int number = std::stoi(port);
        if (number < 1 || number > 65535) {
            return Invalid("the port is out of range");
        }
        // Drops leading zeros, "00080" becoming "80". A scheme's default port is kept when it was
        // written out.
        port = std::to_string(number);
    }
    std::string origin = scheme + "://" + Lower(host);
    if (!port.empty()) {
        origin += ":" + port;
    }
    return {origin, {}};
}

std::string Endpoints::Origin(const std::string& key) {
    auto value = Settings::Current().Get(key);
    if (value && !value->empty()) {
        auto validation = ValidateOrigin(*value);
        if (validation.Origin) {
            return *validation.Origin;
        }
        // Settings are read on every lookup, so report each bad value only once.
        static std::set<std::pair<std::string, std::string>> reported;
        // The value is part of the entry, so a key that changes from one bad value to another is
        // reported again.
        if (reported.emplace(key, *value).second) {
            ConsoleLog::LogError("Endpoint '" + key + "' has an invalid origin '" +
                                 QuoteForLog(WithoutUserInfo(*value)) + "': " + validation.Problem +
                                 "; the endpoint stays unset");
        }
    }
    return UnsetScheme + key;
}

std::string Endpoints::WithoutUserInfo(const std::string& text) {
    const auto schemeEnd = text.find("://");
    const std::size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const std::size_t end = std::min(text.find_first_of("/?#", start), text.size());
    // Searching backwards finds the last '@', so a password that holds one itself is covered too.
    // The test for 0 keeps end - 1 from wrapping round on an empty text.
    const auto at = text.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start) {
        return text;
    }
    return text.substr(0, start) + "***" + text.substr(at);
}

// Goes through Origin, so an invalid value counts as not configured and may be logged from here.
bool Endpoints::IsConfigured(const std::string& key) {
    return Origin(key).rfind(UnsetScheme, 0) != 0;
}

std::optional<std::string> Endpoints::UnsetEndpointOf(const std::string& url) {
    const std::string scheme = UnsetScheme;
    if (url.size() < scheme.size() || Lower(url.substr(0, scheme.size())) != scheme) {
        return std::nullopt;
    }
    auto end = url.find_first_of("/?#:", scheme.size());
    return url.substr(scheme.size(), end == std::string::npos ? std::string::npos : end - scheme.size());
}

std::string Endpoints::NotConfiguredMessage(const std::string& key) {
    return "Endpoint '" + key + "' is not configured";
}

} // namespace vanta
