/*
 * Splits absolute URIs into normalised parts, puts them back together and percent-escapes text.
 * The parser cuts the text from the outside in: scheme, fragment, query, then authority and path,
 * and finally user info, host and port within the authority. Scheme and host are lower-cased and
 * the other text parts are escaped while parsing, so composing the text later is plain
 * concatenation. The builder joins its editable parts into text and sends that through the same
 * parser, which does the validation.
 */
#include "Uri.h"

#include "Errors.h"
#include "Utf.h"

#include <cctype>

namespace vanta {

namespace {

const char* const HexDigits = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Returns -1 for anything but a hex digit; callers test for >= 0 to recognise an escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The high four bits give the first digit and the low four the second: 0x2F becomes "%2F".
void AppendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += HexDigits[c >> 4];
    out += HexDigits[c & 0x0F];
}

// Path, query and fragment keep their reserved characters and existing escapes; spaces,
// controls, non-ASCII bytes and a "%" that starts no escape are escaped, so the text is
// always a valid URI.
std::string EscapeComponent(std::string_view text) {
    std::string out;
    // Malformed UTF-8 is replaced before escaping, so a bad sequence comes out as "%EF%BF%BD" and
    // not as its raw bytes.
    const std::string clean = SanitizeUtf8(text);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        const auto c = static_cast<unsigned char>(clean[i]);
        // The length test comes first because two characters are read ahead. "100%" becomes
        // "100%25", while "%41" passes through, so escaping a component twice changes nothing
        // more.
        const bool strayPercent =
            c == '%' && !(i + 2 < clean.size() && HexValue(clean[i + 1]) >= 0 && HexValue(clean[i + 2]) >= 0);
        if (strayPercent || c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' ||
            c == '^' || c == '`' || c == '{' || c == '|' || c == '}') {
            AppendEscaped(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

[[noreturn]] void Invalid(const std::string& what) {
    throw FormatError("Invalid URI: " + what);
}

} // namespace

std::string EscapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Unlike EscapeComponent, this escapes "%" too, so text that already holds escapes is escaped
    // again: "%41" becomes "%2541". A character beyond ASCII yields one escape per UTF-8 byte.
    for (unsigned char c : SanitizeUtf8(text)) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

std::string UnescapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A single pass, so decoded output is not decoded again: "%2541" gives "%41". The
        // resulting bytes are not checked to be valid UTF-8.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

int Uri::DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return -1;
}

Uri::Uri(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Empty text has no colon and stops at the first test, so text[0] is read only when it exists.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        Invalid("The format of the URI could not be determined.");
    }
    for (char c : text.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            Invalid("The format of the URI could not be determined.");
        }
    }
    _scheme = Lower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    // The fragment must be cut before the query, because a "?" after "#" belongs to the fragment:
    // in "x:a#b?c" the fragment is "#b?c" and there is no query.
    const std::size_t fragmentStart = rest.find('#');
    if (fragmentStart != std::string_view::npos) {
        _fragment = "#" + EscapeComponent(rest.substr(fragmentStart + 1));
        rest = rest.substr(0, fragmentStart);
    }
    const std::size_t queryStart = rest.find('?');
    if (queryStart != std::string_view::npos) {
        _query = "?" + EscapeComponent(rest.substr(queryStart + 1));
        rest = rest.substr(0, queryStart);
    }

    _hasAuthority = rest.starts_with("//");
    if (!_hasAuthority) {
        if (rest.empty()) {
            Invalid("The format of the URI could not be determined.");
        }
        // Without "//" the remainder is all path, as in "mailto:x" with path "x"; host stays empty
        // and port stays -1.
        _path = EscapeComponent(rest);
        return;
    }
    rest.remove_prefix(2);
    const std::size_t pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    _path = pathStart == std::string_view::npos ? "/" : EscapeComponent(rest.substr(pathStart));

    // The last "@" separates the host, so user info may itself contain one: "a@b@host" has user
    // info "a@b".
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        _userInfo = EscapeComponent(authority.substr(0, at));
        authority = authority.substr(at + 1);
    }
    std::string_view portText;
    // Bracketed addresses contain colons, so the port is looked for only after "]": "[::1]:8080"
    // gives host "[::1]" and port text "8080".
    if (authority.starts_with("[")) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) {
            Invalid("The hostname could not be parsed.");
        }
        for (char c : authority.substr(1, close - 1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
                Invalid("The hostname could not be parsed.");
            }
        }
        // Requires at least one colon, so "[1234]" is rejected. This and the loop above check
        // characters only, not the full address grammar.
        if (authority.substr(1, close - 1).find(':') == std::string_view::npos) {
            Invalid("The hostname could not be parsed.");
        }
        _host = Lower(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                Invalid("The hostname could not be parsed.");
            }
            portText = after.substr(1);
        }
    } else {
        // The first colon ends the host; any later one lands in the port text and fails the digit
        // check.
        const std::size_t portColon = authority.find(':');
        _host = Lower(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) {
            portText = authority.substr(portColon + 1);
        }
        // Other characters are rejected here, not escaped as in the path, so a host with a space
        // or a non-ASCII letter throws.
        for (unsigned char c : _host) {
            if (!(std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%')) {
                Invalid("The hostname could not be parsed.");
            }
        }
    }
    if (_host.empty() && _scheme != "file") {
        Invalid("The hostname could not be parsed.");
    }
    _port = DefaultPort(_scheme);
    if (!portText.empty()) {
        long port = 0;
        for (char c : portText) {
            // The limit is tested after each digit, so a long run of digits throws before the
            // number can overflow.
            if (!std::isdigit(static_cast<unsigned char>(c)) || (port = port * 10 + (c - '0')) > 65535) {
                Invalid("Invalid port specified.");
            }
        }
        _port = static_cast<int>(port);
    }
}

std::optional<Uri> Uri::TryParse(std::string_view text) {
    try {
        return Uri(text);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::string Uri::Authority() const {
    if (_port < 0 || IsDefaultPort()) {
        return _host;
    }
    return _host + ":" + std::to_string(_port);
}

std::string Uri::AbsoluteUri() const {
    std::string text = _scheme + ":";
    if (_hasAuthority) {
        text += "//";
        if (!_userInfo.empty()) {
            text += _userInfo + "@";
        }
        text += Authority();
    }
    return text + _path + _query + _fragment;
}

// A default port is stored as -1, so changing Scheme afterwards picks up the new scheme's default
// instead of carrying over the old number. Query and fragment lose their leading mark, which
// Compose() adds back.
UriBuilder::UriBuilder(const vanta::Uri& uri)
    : Scheme(uri.Scheme()), UserInfo(uri.UserInfo()), Host(uri.Host()),
      Port(uri.IsDefaultPort() ? -1 : uri.Port()), Path(uri.AbsolutePath()),
      Query(uri.Query().empty() ? "" : uri.Query().substr(1)),
      Fragment(uri.Fragment().empty() ? "" : uri.Fragment().substr(1)) {}

std::string UriBuilder::Compose() const {
    std::string text = Lower(Scheme) + "://";
    if (!UserInfo.empty()) {
        text += UserInfo + "@";
    }
    // A bare IPv6 address needs its brackets in a URI.
    text += Host.find(':') != std::string::npos && !Host.starts_with("[") ? "[" + Host + "]" : Host;
    if (Port >= 0 && Port != vanta::Uri::DefaultPort(Lower(Scheme))) {
        text += ":" + std::to_string(Port);
    }
    // Keeps a path given without a slash from running into the host or port.
    if (!Path.starts_with("/")) {
        text += "/";
    }
    text += Path;
    const std::string_view query =
        std::string_view(Query).starts_with("?") ? std::string_view(Query).substr(1) : Query;
    if (!query.empty()) {
        text += "?";
        text += query;
    }
    const std::string_view fragment =
        std::string_view(Fragment).starts_with("#") ? std::string_view(Fragment).substr(1) : Fragment;
    if (!fragment.empty()) {
        text += "#";
        text += fragment;
    }
    return text;
}

// Parsing the composed text validates the parts and normalises them, so ToString() may differ from
// what was assigned, for example in host case.
vanta::Uri UriBuilder::Uri() const {
    return vanta::Uri(Compose());
}

std::string UriBuilder::ToString() const {
    return Uri().AbsoluteUri();
}

} // namespace vanta
