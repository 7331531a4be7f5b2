/*
 * Static helpers that edit query strings, copy headers onto a request and turn messages into text.
 * Query edits share one path: ParseQueryString splits the current query into pairs, the new pairs
 * are escaped and appended, and WithQuery joins the list into a new URI. For responses,
 * HasByteContent decides between text and binary, and HttpErrorMessage builds on StatusName. Apart
 * from fixed tables nothing is kept between calls; the overloads taking an HttpRequest change that
 * request in place.
 */
#include "sdk/http/HttpUtils.h"

#include "platform/core/Errors.h"
#include "sdk/utils/StringExtensions.h"

#include <algorithm>

namespace korvane::tessel::httpsystem {

using network::HttpRequest;
using network::HttpRequestPtr;
using network::HttpResponsePtr;

namespace {

// Unlike AppendEscaped, which turns a missing value into empty text, this refuses it.
// ToQueryString uses it when escaping is asked for.
std::string EscapeData(const std::optional<std::string>& text) {
    if (!text) {
        throw vanta::ArgumentNullError("stringToEscape");
    }
    return vanta::EscapeDataString(*text);
}

// Joins the pairs as they are, so the caller must have escaped them already. Each pair gets an
// "=", so a bare "flag" in the old query comes back as "flag=".
vanta::Uri WithQuery(const vanta::Uri& uri, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string query;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) {
            query += '&';
        }
        query += pairs[i].first + "=" + pairs[i].second;
    }
    vanta::UriBuilder builder(uri);
    builder.Query = query;
    return builder.Uri();
}

// Escapes only the new pairs. Those already in the list came from a URI, and escaping them again
// would change their meaning.
void AppendEscaped(std::vector<std::pair<std::string, std::string>>& list, const QueryPairs& inputQuery) {
    for (const auto& [key, value] : inputQuery) {
        list.emplace_back(vanta::EscapeDataString(key), vanta::EscapeDataString(value.value_or("")));
    }
}

} // namespace

const std::vector<std::string>& HttpUtils::StringContentTypes() {
    // "text/javascript(obsolete)" is the entry as it stands, so text/javascript counts as binary.
    static const std::vector<std::string> types = {
        "application/json", "application/ld+json",       "application/xml", "text/css", "text/csv",
        "text/html",        "text/javascript(obsolete)", "text/plain",      "text/xml"};
    return types;
}

// nullopt means there is no response or no body; a body without bytes is still a body, so the two
// cases can be told apart. The text is returned directly, with no task involved.
std::optional<std::string> HttpUtils::AsyncContentAsText(const HttpResponsePtr& response) {
    if (!response || !response->Body) {
        return std::nullopt;
    }
    return response->Body->ReadAsText();
}

std::optional<std::string> HttpUtils::AsyncContentAsText(const HttpRequestPtr& request) {
    if (!request || !request->Body) {
        return std::nullopt;
    }
    return request->Body->ReadAsText();
}

// A 404 with the reason "gone away" gives "NotFound: gone away", and without a reason just
// "NotFound". When no status was received, the code 0 is the name, as in "0: timed out".
std::optional<std::string> HttpUtils::HttpErrorMessage(const HttpResponsePtr& response) {
    if (!response) {
        throw vanta::ArgumentNullError("response");
    }
    if (response->Success()) {
        return std::nullopt;
    }
    std::string message = StatusName(response->StatusCode);
    if (response->ReasonPhrase && !response->ReasonPhrase->empty()) {
        message += ": " + *response->ReasonPhrase;
    }
    return message;
}

// A media type, when one is found, decides alone: application/json is text, image/png is binary.
// Only without one does the origin of the body count. A missing response or body is not binary.
bool HttpUtils::HasByteContent(const HttpResponsePtr& response) {
    if (!response || !response->Body) {
        return false;
    }
    std::optional<std::string> mediaType;
    // A Content-Type that parsed but has an empty media type is treated like none at all.
    if (auto contentType = response->Body->ContentType(); contentType && !contentType->MediaType.empty()) {
        mediaType = contentType->MediaType;
    } else {
        for (const auto& [name, values] : response->Headers) {
            if (utils::StringExtensions::EqualsIgnoreCase(name, "ContentType")) {
                if (!values.empty()) {
                    mediaType = values.front();
                }
                // Stopping at the first match loses nothing, because the collection keeps names
                // that differ only in case in a single entry.
                break;
            }
        }
    }
    if (mediaType && !mediaType->empty()) {
        const auto& textTypes = StringContentTypes();
        // The comparison is exact, and whatever is not on the list counts as binary, so a new text
        // format has to be added there to be read and logged as text.
        return std::find(textTypes.begin(), textTypes.end(), *mediaType) == textTypes.end();
    }
    return !response->Body->TextOrigin;
}

void HttpUtils::AddQuery(HttpRequest& request, const QueryPairs& inputQuery) {
    request.Uri = AddQuery(request.Uri, inputQuery);
}

// Repeated keys are kept: "a=1" with the input a=2 gives "a=1&a=2".
vanta::Uri HttpUtils::AddQuery(const vanta::Uri& uri, const QueryPairs& inputQuery) {
    auto list = ParseQueryString(uri.Query());
    AppendEscaped(list, inputQuery);
    return WithQuery(uri, list);
}

// An input pair goes to the end rather than to the place of the one it replaces: "a=0&b=1" with
// a=2 gives "b=1&a=2".
vanta::Uri HttpUtils::AddQueryUnique(const vanta::Uri& uri, const QueryPairs& inputQuery) {
    auto list = ParseQueryString(uri.Query());
    // The unescaped input key is compared with the escaped key from the URI.
    for (const auto& input : inputQuery) {
        std::erase_if(list, [&](const auto& existing) { return existing.first == input.first; });
    }
    // Appending waits until all removals are done, so when the input itself repeats a key, each of
    // its pairs is kept.
    AppendEscaped(list, inputQuery);
    return WithQuery(uri, list);
}

void HttpUtils::AddQueryUnique(HttpRequest& request, const QueryPairs& inputQuery) {
    request.Uri = AddQueryUnique(request.Uri, inputQuery);
}

// Both collections are offered every header and their refusals are ignored on purpose. Accept
// lands on the request, Content-Type on the body, and a name unknown to the table on both. Without
// a body, headers that only a body takes are dropped. Values are appended, so a second call with
// the same map adds them again.
void HttpUtils::AddHeaders(HttpRequest& request, const std::map<std::string, std::string>& headers) {
    for (const auto& [name, value] : headers) {
        request.Headers.TryAddWithoutValidation(name, value);
        if (request.Body) {
            request.Body->Headers.TryAddWithoutValidation(name, value);
        }
    }
}

std::string HttpUtils::ToQueryString(const QueryPairs& args, bool uriEscape) {
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            text += '&';
        }
        const auto& [key, value] = args[i];
        if (uriEscape) {
            text += vanta::EscapeDataString(key) + "=" + EscapeData(value);
        } else {
            text += key + "=" + value.value_or("");
        }
    }
    return text;
}

// Every value is present after the conversion, so escaping cannot fail here for a missing one. The
// pairs come out in key order, as the map sorts them.
std::string HttpUtils::ToQueryString(const std::map<std::string, std::string>& args, bool uriEscape) {
    QueryPairs pairs(args.begin(), args.end());
    return ToQueryString(pairs, uriEscape);
}

// "?a=1&b&" gives ("a","1"), ("b","") and ("",""): a piece without "=" is all key, and a trailing
// "&" yields an empty pair. The results are copies, so they do not depend on the input text.
std::vector<std::pair<std::string, std::string>> HttpUtils::ParseQueryString(std::string_view queryString) {
    std::vector<std::pair<std::string, std::string>> result;
    // Without this test, and the one after the "?", the loop would produce one empty pair for an
    // empty query, and AddQuery would then put a stray "=&" in front.
    if (queryString.empty()) {
        return result;
    }
    // Everything up to the first "?" is skipped, so a whole URI can be passed as well as a bare
    // query.
    if (auto mark = queryString.find('?'); mark != std::string_view::npos) {
        queryString = queryString.substr(mark + 1);
        if (queryString.empty()) {
            return result;
        }
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = queryString.find('&', start);
        std::string_view piece =
            queryString.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::size_t equals = piece.find('=');
        std::string_view key = piece.substr(0, equals);
        std::string_view value;
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos) {
            value = piece.substr(equals + 1);
        }
        result.emplace_back(std::string(key), std::string(value));
        if (end == std::string_view::npos) {
            break;
        }
        // May equal the size of the text after a trailing "&"; substr accepts that position and
        // returns an empty piece.
        start = end + 1;
    }
    return result;
}

std::optional<std::map<std::string, std::string>>
HttpUtils::ParseQueryStringToDictionary(std::string_view queryString) {
    auto pairs = ParseQueryString(queryString);
    if (pairs.empty()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> result;
    for (auto& [key, value] : pairs) {
        // Assigning through the index lets a later pair overwrite an earlier one: "a=1&a=2" ends
        // as a=2. With emplace the first value would stay.
        result[key] = std::move(value);
    }
    return result;
}

// The names are single words without spaces and become part of the error text that gets logged.
// Codes not listed fall through to the number, so 429 gives "429".
std::string HttpUtils::StatusName(std::int32_t statusCode) {
    switch (statusCode) {
    case 100:
        return "Continue";
    case 101:
        return "SwitchingProtocols";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 203:
        return "NonAuthoritativeInformation";
    case 204:
        return "NoContent";
    case 205:
        return "ResetContent";
    case 206:
        return "PartialContent";
    case 300:
        return "MultipleChoices";
    case 301:
        return "MovedPermanently";
    case 302:
        return "Found";
    case 303:
        return "SeeOther";
    case 304:
        return "NotModified";
    case 305:
        return "UseProxy";
    case 306:
        return "Unused";
    case 307:
        return "TemporaryRedirect";
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 402:
        return "PaymentRequired";
    case 403:
        return "Forbidden";
    case 404:
        return "NotFound";
    case 405:
        return "MethodNotAllowed";
    case 406:
        return "NotAcceptable";
    case 407:
        return "ProxyAuthenticationRequired";
    case 408:
        return "RequestTimeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "LengthRequired";
    case 412:
        return "PreconditionFailed";
    case 413:
        return "RequestEntityTooLarge";
    case 414:
        return "RequestUriTooLong";
    case 415:
        return "UnsupportedMediaType";
    case 416:
        return "RequestedRangeNotSatisfiable";
    case 417:
        return "ExpectationFailed";
    case 426:
        return "UpgradeRequired";
    case 500:
        return "InternalServerError";
    case 501:
        return "NotImplemented";
    case 502:
        return "BadGateway";
    case 503:
        return "ServiceUnavailable";
    case 504:
        return "GatewayTimeout";
    case 505:
        return "HttpVersionNotSupported";
    default:
        return std::to_string(statusCode);
    }
}

} // namespace korvane::tessel::httpsystem
