/*
 * Builds one line for a request or a response and hands it to the log manager. The two task
 * overloads only attach a continuation, which ends in the overload taking a response; that one
 * picks the URI to show and lets ResponsePart decide how much of the body appears. Error and body
 * text pass through QuoteForLog before they are written. No state is kept between calls.
 */
#include "sdk/http/HttpLogger.h"

#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/core/Utf.h"
#include "sdk/http/HttpUtils.h"
#include "sdk/logging/LogManager.h"
#include "sdk/utils/StringExtensions.h"

namespace korvane::tessel::network {

using httpsystem::HttpUtils;

namespace {

// Both kinds of line end here, so they share one tag and the Info level.
void Write(const std::string& line) {
    logging::LogManager::Instance().Log(HttpLogger::LOG_TAG, logging::LogLevel::Info, line);
}

// Scheme, host, port when not the default, path and query: user info (a password, say) and the
// fragment stay out of the log.
std::string AbsoluteText(const vanta::Uri& uri) {
    return uri.Scheme() + "://" + uri.Authority() + uri.PathAndQuery();
}

// The order of the tests matters. A failed response shows its error text whatever the suppression
// settings, then missing and binary bodies get fixed texts, and only after that is the body
// decoded.
std::string ResponsePart(const HttpResponsePtr& response, bool shouldSuppressBody,
                         std::int32_t maxResponseLength) {
    if (!response->Success()) {
        return "ERROR: " + vanta::QuoteForLog(HttpUtils::HttpErrorMessage(response).value_or(""));
    }
    if (!response->Body) {
        return "DATA(Empty. Length=0)";
    }
    if (HttpUtils::HasByteContent(response)) {
        return "DATA(binary)";
    }
    std::string text = response->Body->ReadAsText();
    if (text.empty()) {
        return "DATA(Empty. Length=0)";
    }
    // Measured on the decoded text before any white space is removed. With a limit of 10, a text
    // of 11 units is replaced by a note giving Length=11, while one of exactly 10 is written.
    const std::size_t length = vanta::Utf16Length(text);
    // The negative test must precede the cast: -1 as a size_t is the largest value and would let
    // every text through. A negative limit therefore suppresses every non-empty text.
    if (maxResponseLength < 0 || length > static_cast<std::size_t>(maxResponseLength) || shouldSuppressBody) {
        return "DATA(Log suppressed. Length=" + std::to_string(length) + ")";
    }
    return "DATA : " + vanta::QuoteForLog(HttpLogger::RemoveLineBreaksAndSpaceRuns(text));
}

} // namespace

// A request without a body is logged as if its text were empty. No length limit applies here,
// unlike for responses.
void HttpLogger::LogRequest(const HttpRequestPtr& request) {
    if (!request) {
        throw vanta::ArgumentNullError("request");
    }
    Write(AbsoluteText(request->Uri) + " " + request->Method + ": " +
          vanta::QuoteForLog(HttpUtils::AsyncContentAsText(request).value_or("")));
}

void HttpLogger::LogResponse(const zelotasks::IZeloTaskPtr<HttpResponsePtr>& responseTask,
                             bool shouldSuppressBody, std::int32_t maxResponseLength,
                             const std::optional<std::string>& overrideRequestUri) {
    if (!responseTask) {
        throw vanta::ArgumentNullError("responseTask");
    }
    // Capturing by value copies the override text, so the continuation does not depend on the
    // caller's arguments still being alive when the task resolves.
    responseTask->ThenResult([=](const HttpResponsePtr& response) {
        LogResponse(response, shouldSuppressBody, maxResponseLength, overrideRequestUri);
    });
}

void HttpLogger::LogResponse(const zelotasks::IZeloTaskPtr<HttpResponsePtr>& responseTask,
                             const ResponsePredicate& shouldSuppressBody, std::int32_t maxResponseLength,
                             const std::optional<std::string>& overrideRequestUri) {
    if (!responseTask) {
        throw vanta::ArgumentNullError("responseTask");
    }
    responseTask->ThenResult([=](const HttpResponsePtr& response) {
        // Asked only once the response is there. The first test matters because calling an empty
        // std::function throws; no predicate means no suppression.
        const bool suppress = shouldSuppressBody && shouldSuppressBody(response);
        LogResponse(response, suppress, maxResponseLength, overrideRequestUri);
    });
}

void HttpLogger::LogResponse(const HttpResponsePtr& response, bool shouldSuppressBody,
                             std::int32_t maxResponseLength,
                             const std::optional<std::string>& overrideRequestUri) {
    if (!response) {
        throw vanta::ArgumentNullError("response");
    }
    // An override wins even when it is empty and is written as given. With neither an override nor
    // a request, the line starts with the separating space.
    std::string uri = overrideRequestUri  ? *overrideRequestUri
                      : response->Request ? AbsoluteText(response->Request->Uri)
                                          : std::string();
    Write(uri + " " + ResponsePart(response, shouldSuppressBody, maxResponseLength));
}

std::string HttpLogger::RemoveLineBreaksAndSpaceRuns(std::string_view text) {
    // Same result as replacing "\n|\s{2,}" (leftmost alternative first) with nothing, in one pass
    // and without a regex engine's recursion on very long bodies.
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t start = position;
        char32_t c = vanta::DecodeUtf8At(text, position);
        // A line feed met here is dropped by itself, before any run is counted, so "\n b" becomes
        // " b": the space after it is a run of one.
        if (c == U'\n') {
            continue;
        }
        if (!utils::StringExtensions::IsWhiteSpace(c)) {
            // Decoding moved position past the character, so this copies its original bytes rather
            // than encoding it again.
            result.append(text.substr(start, position - start));
            continue;
        }
        // Looks ahead with a separate index, so the first character after the run is left for the
        // next round of the outer loop.
        std::size_t runEnd = position;
        std::size_t runLength = 1;
        while (runEnd < text.size()) {
            std::size_t next = runEnd;
            if (!utils::StringExtensions::IsWhiteSpace(vanta::DecodeUtf8At(text, next))) {
                break;
            }
            runEnd = next;
            ++runLength;
        }
        // A lone white-space character stays as it is. A longer run leaves nothing behind, not
        // even one space: "a  b" becomes "ab".
        if (runLength == 1) {
            result.append(text.substr(start, position - start));
        }
        position = runEnd;
    }
    return result;
}

} // namespace korvane::tessel::network
