#include "platform/core/Errors.h"
#include "sdk/http/HttpUtils.h"

#include <gtest/gtest.h>

using korvane::tessel::httpsystem::HttpUtils;
using korvane::tessel::httpsystem::QueryPairs;
using namespace korvane::tessel::network;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

HttpResponsePtr ResponseWith(int status, std::optional<HttpBody> body = std::nullopt,
                             std::optional<std::string> reason = std::nullopt) {
    auto response = std::make_shared<HttpResponse>();
    response->StatusCode = status;
    response->Body = std::move(body);
    response->ReasonPhrase = std::move(reason);
    return response;
}

HttpBody BytesBody(const std::string& contentType) {
    auto body = HttpBody::FromBytes({1, 2, 3});
    if (!contentType.empty()) {
        body.Headers.TryAddWithoutValidation("Content-Type", contentType);
    }
    return body;
}

TEST(HttpUtilsTest, ToQueryStringJoinsPairsAndEscapesOnRequest) {
    EXPECT_EQ(HttpUtils::ToQueryString(QueryPairs{{"a", "1"}, {"b", "2"}}, false), "a=1&b=2");
    EXPECT_EQ(HttpUtils::ToQueryString(QueryPairs{{"a b", "x&y"}, {"k", "\xC3\xA9"}}, true),
              "a%20b=x%26y&k=%C3%A9");
    EXPECT_EQ(HttpUtils::ToQueryString(QueryPairs{{"a", std::nullopt}}, false), "a=");
    EXPECT_EQ(HttpUtils::ToQueryString(QueryPairs{}, true), "");
    EXPECT_EQ(HttpUtils::ToQueryString(std::map<std::string, std::string>{{"x", "1"}, {"y", "2"}}, false),
              "x=1&y=2");
    EXPECT_THROW(HttpUtils::ToQueryString(QueryPairs{{"a", std::nullopt}}, true), vanta::ArgumentNullError);
}

TEST(HttpUtilsTest, ParseQueryStringKeepsEveryPieceUnescaped) {
    struct Case {
        std::string text;
        Pairs expected;
    };
    const std::vector<Case> cases = {
        {"?x=1&&y&z=2=3", {{"x", "1"}, {"", ""}, {"y", ""}, {"z", ""}}},
        {"", {}},
        {"?", {}},
        {"a=%20b", {{"a", "%20b"}}},
        {"http://h/p?q=1?r", {{"q", "1?r"}}},
        {"q=1=2", {{"q", ""}}},
        {"k=", {{"k", ""}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpUtils::ParseQueryString(c.text), c.expected) << c.text;
    }
}

TEST(HttpUtilsTest, ParseQueryStringToDictionaryIsNoneWithoutPairsAndKeepsLastValue) {
    EXPECT_FALSE(HttpUtils::ParseQueryStringToDictionary("").has_value());
    EXPECT_FALSE(HttpUtils::ParseQueryStringToDictionary("?").has_value());
    auto map = HttpUtils::ParseQueryStringToDictionary("x=1&x=2&y=3");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(*map, (std::map<std::string, std::string>{{"x", "2"}, {"y", "3"}}));
}

TEST(HttpUtilsTest, AddQueryAppendsAndAddQueryUniqueReplacesByEscapedKey) {
    const vanta::Uri uri("http://example.com:8080/p/a?a=1&a%20b=2#frag");
    EXPECT_EQ(HttpUtils::AddQuery(uri, {{"a", "2"}}).AbsoluteUri(),
              "http://example.com:8080/p/a?a=1&a%20b=2&a=2#frag");
    EXPECT_EQ(HttpUtils::AddQueryUnique(uri, {{"a", "2"}}).AbsoluteUri(),
              "http://example.com:8080/p/a?a%20b=2&a=2#frag");
    // The unescaped input key never equals the escaped one in the URI.
    EXPECT_EQ(HttpUtils::AddQueryUnique(uri, {{"a b", "3"}}).AbsoluteUri(),
              "http://example.com:8080/p/a?a=1&a%20b=2&a%20b=3#frag");
    EXPECT_EQ(HttpUtils::AddQueryUnique(uri, {{"a", "x"}, {"a", "y"}}).AbsoluteUri(),
              "http://example.com:8080/p/a?a%20b=2&a=x&a=y#frag");
    EXPECT_EQ(HttpUtils::AddQuery(vanta::Uri("https://h/"), {{"k y", std::nullopt}}).AbsoluteUri(),
              "https://h/?k%20y=");
    EXPECT_EQ(HttpUtils::AddQuery(vanta::Uri("https://h/?"), {}).AbsoluteUri(), "https://h/");

    HttpRequest request("GET", vanta::Uri("http://h/x?a=1"));
    HttpUtils::AddQueryUnique(request, {{"a", "9"}});
    HttpUtils::AddQuery(request, {{"b", "&"}});
    EXPECT_EQ(request.Uri.AbsoluteUri(), "http://h/x?a=9&b=%26");
}

TEST(HttpUtilsTest, AddHeadersPutsEachHeaderWhereItBelongs) {
    HttpRequest request("POST", vanta::Uri("http://h/"));
    request.Body = HttpBody::FromBytes({1});
    HttpUtils::AddHeaders(request, {{"Content-Language", "de"}, {"User-Agent", "ua"}, {"X-Custom", "1"}});
    EXPECT_FALSE(request.Headers.Contains("Content-Language"));
    EXPECT_TRUE(request.Headers.Contains("User-Agent"));
    EXPECT_TRUE(request.Headers.Contains("X-Custom"));
    EXPECT_TRUE(request.Body->Headers.Contains("Content-Language"));
    EXPECT_FALSE(request.Body->Headers.Contains("User-Agent"));
    EXPECT_TRUE(request.Body->Headers.Contains("X-Custom"));

    HttpRequest withoutBody("GET", vanta::Uri("http://h/"));
    HttpUtils::AddHeaders(withoutBody, {{"X-A", "1"}, {"Bad Name", "2"}});
    ASSERT_EQ(withoutBody.Headers.Entries().size(), 1u);
    EXPECT_EQ(withoutBody.Headers.Entries()[0].first, "X-A");
}

TEST(HttpUtilsTest, HasByteContentFollowsMediaTypeThenHeaderThenOrigin) {
    struct Case {
        const char* name;
        HttpResponsePtr response;
        bool expected;
    };
    auto withContentTypeHeader = [](const std::string& value) {
        auto response = ResponseWith(200, HttpBody::FromBytes({1}));
        response->Headers.TryAddWithoutValidation("contenttype", value);
        return response;
    };
    const std::vector<Case> cases = {
        {"json", ResponseWith(200, BytesBody("application/json; charset=utf-8")), false},
        {"png", ResponseWith(200, BytesBody("image/png")), true},
        {"javascript", ResponseWith(200, BytesBody("text/javascript")), true},
        {"case-sensitive", ResponseWith(200, BytesBody("Text/Plain")), true},
        {"text origin", ResponseWith(200, HttpBody::FromText("x", "text/html")), false},
        {"bytes without type", ResponseWith(200, BytesBody("")), true},
        {"unparsable type from bytes", ResponseWith(200, BytesBody("garbage")), true},
        {"ContentType header", withContentTypeHeader("text/csv"), false},
        {"ContentType header binary", withContentTypeHeader("application/zip"), true},
        {"no body", ResponseWith(200), false},
        {"no response", nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpUtils::HasByteContent(c.response), c.expected) << c.name;
    }
    auto textWithoutType = ResponseWith(200, HttpBody::FromText("x"));
    textWithoutType->Body->Headers.Remove("Content-Type");
    EXPECT_FALSE(HttpUtils::HasByteContent(textWithoutType));
}

TEST(HttpUtilsTest, HttpErrorMessageNamesTheStatusAndAddsTheReason) {
    EXPECT_FALSE(HttpUtils::HttpErrorMessage(ResponseWith(204)).has_value());
    EXPECT_EQ(HttpUtils::HttpErrorMessage(ResponseWith(404)), "NotFound");
    EXPECT_EQ(HttpUtils::HttpErrorMessage(ResponseWith(404, std::nullopt, "")), "NotFound");
    EXPECT_EQ(HttpUtils::HttpErrorMessage(ResponseWith(500, std::nullopt, "HTTP/1.1 500 Oops")),
              "InternalServerError: HTTP/1.1 500 Oops");
    EXPECT_EQ(HttpUtils::HttpErrorMessage(ResponseWith(0, std::nullopt, "Couldn't connect to server")),
              "0: Couldn't connect to server");
    EXPECT_EQ(HttpUtils::HttpErrorMessage(ResponseWith(429)), "429");
    EXPECT_EQ(HttpUtils::HttpErrorMessage(ResponseWith(302)), "Found");
}

TEST(HttpUtilsTest, BodyTextIsDecodedInTheNamedCharset) {
    auto withCharset = [](std::vector<std::uint8_t> bytes, const std::string& contentType) {
        auto response = ResponseWith(200, HttpBody::FromBytes(std::move(bytes)));
        response->Body->Headers.TryAddWithoutValidation("Content-Type", contentType);
        return response;
    };
    EXPECT_EQ(HttpUtils::AsyncContentAsText(withCharset({0xC3, 0xA9}, "text/plain")), "\xC3\xA9");
    EXPECT_EQ(HttpUtils::AsyncContentAsText(withCharset({0xE9}, "text/plain; charset=ISO-8859-1")),
              "\xC3\xA9");
    EXPECT_EQ(HttpUtils::AsyncContentAsText(withCharset({0xE9, 0x00}, "text/plain; charset=\"utf-16\"")),
              "\xC3\xA9");
    EXPECT_EQ(HttpUtils::AsyncContentAsText(withCharset({0xFF}, "text/plain")), "\xEF\xBF\xBD");
    EXPECT_FALSE(HttpUtils::AsyncContentAsText(ResponseWith(200)).has_value());
    EXPECT_FALSE(HttpUtils::AsyncContentAsText(HttpResponsePtr()).has_value());

    auto request = std::make_shared<HttpRequest>("POST", vanta::Uri("http://h/"));
    EXPECT_FALSE(HttpUtils::AsyncContentAsText(request).has_value());
    request->Body = HttpBody::FromText("{\"a\":1}", "application/json");
    EXPECT_EQ(HttpUtils::AsyncContentAsText(request), "{\"a\":1}");
    EXPECT_EQ(request->Body->ContentType()->ToString(), "application/json; charset=utf-8");
}

} // namespace
