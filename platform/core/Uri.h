#pragma once
// Absolute URIs: parsing into parts, building, and RFC 3986 data escaping.
#include <optional>
#include <string>
#include <string_view>

namespace vanta {

// Percent-encodes every byte outside A-Z a-z 0-9 - . _ ~ from the UTF-8 text (malformed
// sequences as U+FFFD), with upper-case hex digits.
std::string EscapeDataString(std::string_view text);
// Decodes %XX sequences; a "%" not followed by two hex digits stays as it is.
std::string UnescapeDataString(std::string_view text);

class Uri {
public:
    // Parses an absolute URI "scheme://[userinfo@]host[:port][/path][?query][#fragment]"
    // (or a scheme without authority, such as "mailto:x"). Throws FormatError on bad input.
    explicit Uri(std::string_view text);

    static std::optional<Uri> TryParse(std::string_view text);
    // 80 for http and ws, 443 for https and wss, 21 for ftp; -1 when the scheme has none.
    static int DefaultPort(std::string_view scheme);

    const std::string& Scheme() const { return _scheme; } // lower case
    const std::string& UserInfo() const { return _userInfo; }
    const std::string& Host() const { return _host; } // IPv6 literals keep their brackets
    int Port() const { return _port; }
    bool IsDefaultPort() const { return _port == DefaultPort(_scheme); }
    const std::string& AbsolutePath() const { return _path; } // "/" when empty with an authority
    const std::string& Query() const { return _query; }       // with its leading "?", or empty
    const std::string& Fragment() const { return _fragment; } // with its leading "#", or empty
    std::string PathAndQuery() const { return _path + _query; }
    // host, and ":port" when the port is not the scheme's default
    std::string Authority() const;
    // scheme, "://", user info, authority, path, query and fragment
    std::string AbsoluteUri() const;
    std::string ToString() const { return AbsoluteUri(); }

    bool operator==(const Uri& other) const { return AbsoluteUri() == other.AbsoluteUri(); }

private:
    Uri() = default;
    std::string _scheme;
    std::string _userInfo;
    std::string _host;
    int _port = -1;
    bool _hasAuthority = true;
    std::string _path;
    std::string _query;
    std::string _fragment;
};

// Builds a URI from its parts. Port -1 means the scheme's default. Query and fragment are
// given without their "?" / "#" (a leading one is dropped); they are used as already escaped.
class UriBuilder {
public:
    UriBuilder() = default;
    explicit UriBuilder(const vanta::Uri& uri);

    std::string Scheme = "http";
    std::string UserInfo;
    std::string Host = "localhost";
    int Port = -1;
    std::string Path = "/";
    std::string Query;
    std::string Fragment;

    // Both throw FormatError when the parts do not form a valid URI.
    vanta::Uri Uri() const;
    std::string ToString() const;

private:
    std::string Compose() const;
};

} // namespace vanta
