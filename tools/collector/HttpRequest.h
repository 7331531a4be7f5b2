#pragma once
// A request as the server received it and the answer a handler gives.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace collector {

struct HttpRequest {
    std::string Method;
    // The path with its query, as sent.
    std::string Target;
    // Every header as sent, in order, names in their own case.
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    std::string Path() const;
    // The first query parameter of that name, percent-decoded ('+' is a space).
    std::optional<std::string> Query(std::string_view name) const;
    // The first header of that name, whatever its case.
    std::optional<std::string> Header(std::string_view name) const;
};

struct HttpResponse {
    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    static HttpResponse Text(int status, std::string body);
};

// Percent-decoding of a query component; a '%' not followed by two hex digits stays as it is.
std::string DecodeQueryComponent(std::string_view text);

} // namespace collector
