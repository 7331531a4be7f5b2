/*
 * Takes a request's target apart and looks up its query parameters and headers, and builds plain
 * answers. The target stays encoded as it was sent: Query splits it at '&' and '=' first and
 * decodes the pieces afterwards, so an encoded "%26" inside a value does not split it.
 */
#include "tools/collector/HttpRequest.h"

#include <strings.h>

namespace collector {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string DecodeQueryComponent(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, 'A', while a
            // final "%4" is copied as it stands.
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string HttpRequest::Path() const {
    return Target.substr(0, Target.find('?'));
}

std::optional<std::string> HttpRequest::Query(std::string_view name) const {
    const std::size_t mark = Target.find('?');
    if (mark == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view query = std::string_view(Target).substr(mark + 1);
    // For "a=1&b" the pieces start at 0 and 4; the last one sets at to 6, past the size of 5,
    // which ends the loop.
    for (std::size_t at = 0; at <= query.size();) {
        std::size_t end = query.find('&', at);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        const std::string_view pair = query.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        if (DecodeQueryComponent(pair.substr(0, equals)) == name) {
            // A parameter without '=' is present but empty, unlike a missing one, which gives
            // nullopt.
            return equals == std::string_view::npos ? std::string()
                                                    : DecodeQueryComponent(pair.substr(equals + 1));
        }
        at = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : Headers) {
        // Equal sizes are required first, since strncasecmp alone would also accept a header that
        // merely begins with the name.
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

HttpResponse HttpResponse::Text(int status, std::string body) {
    HttpResponse response;
    response.Status = status;
    response.Body = std::move(body);
    return response;
}

} // namespace collector
