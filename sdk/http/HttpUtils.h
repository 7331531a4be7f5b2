#pragma once
// Helpers over the HTTP message types: query strings, headers, body text, and the one-line
// error text of a failed response.
#include "platform/core/Uri.h"
#include "sdk/http/HttpRequest.h"
#include "sdk/http/HttpResponse.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::tessel::httpsystem {

// A query pair; a missing value counts as empty text except where escaping is asked for.
using QueryPair = std::pair<std::string, std::optional<std::string>>;
using QueryPairs = std::vector<QueryPair>;

class HttpUtils {
public:
    static std::optional<std::string> AsyncContentAsText(const network::HttpResponsePtr& response);
    static std::optional<std::string> AsyncContentAsText(const network::HttpRequestPtr& request);

    // nullopt for a successful response; otherwise the status name and ": reason" when there is one.
    static std::optional<std::string> HttpErrorMessage(const network::HttpResponsePtr& response);
    // Whether the body should be treated as binary rather than text.
    static bool HasByteContent(const network::HttpResponsePtr& response);

    static void AddQuery(network::HttpRequest& request, const QueryPairs& inputQuery);
    static vanta::Uri AddQuery(const vanta::Uri& uri, const QueryPairs& inputQuery);
    // Like AddQuery, after removing the existing pairs whose keys equal an input key.
    static vanta::Uri AddQueryUnique(const vanta::Uri& uri, const QueryPairs& inputQuery);
    static void AddQueryUnique(network::HttpRequest& request, const QueryPairs& inputQuery);

    // Each header goes to the request headers and to the body headers, where they take it.
    static void AddHeaders(network::HttpRequest& request, const std::map<std::string, std::string>& headers);

    // "k=v&k=v", no leading "?"; with uriEscape a missing value raises ArgumentNullError.
    static std::string ToQueryString(const QueryPairs& args, bool uriEscape);
    static std::string ToQueryString(const std::map<std::string, std::string>& args, bool uriEscape);
    // The pairs after the first "?" (or of the whole text), nothing unescaped.
    static std::vector<std::pair<std::string, std::string>> ParseQueryString(std::string_view queryString);
    // nullopt when there are no pairs; a repeated key keeps its last value.
    static std::optional<std::map<std::string, std::string>>
    ParseQueryStringToDictionary(std::string_view queryString);

    // The name of a known status code ("NotFound"); any other code as its decimal number.
    static std::string StatusName(std::int32_t statusCode);

private:
    static const std::vector<std::string>& StringContentTypes();
};

} // namespace korvane::tessel::httpsystem
