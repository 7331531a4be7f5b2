#include "sdk/http/HttpHeaders.h"

#include <gtest/gtest.h>

using namespace korvane::tessel::network;

namespace {

TEST(HttpHeadersTest, EachKindTakesTheNamesThatBelongToIt) {
    struct Case {
        const char* name;
        bool request, response, body;
    };
    const Case cases[] = {
        {"content-TYPE", false, false, true},
        {"Expires", false, false, true},
        {"User-Agent", true, false, false},
        {"Server", false, true, false},
        {"Date", true, true, false},
        {"X-Custom", true, true, true},
        {"ContentType", true, true, true},
        {"Bad Name", false, false, false},
        {"", false, false, false},
    };
    HttpHeaders request(HttpHeadersKind::Request), response(HttpHeadersKind::Response),
        body(HttpHeadersKind::Body);
    for (const auto& c : cases) {
        EXPECT_EQ(request.Accepts(c.name), c.request) << c.name;
        EXPECT_EQ(response.Accepts(c.name), c.response) << c.name;
        EXPECT_EQ(body.Accepts(c.name), c.body) << c.name;
    }
}

TEST(HttpHeadersTest, ValuesOfOneNameGatherInFirstSeenOrder) {
    HttpHeaders headers(HttpHeadersKind::Response);
    EXPECT_TRUE(headers.TryAddWithoutValidation("Set-Cookie", "a=1"));
    EXPECT_TRUE(headers.TryAddWithoutValidation("X-Other", "x"));
    EXPECT_TRUE(headers.TryAddWithoutValidation("set-cookie", "b=2"));
    EXPECT_FALSE(headers.TryAddWithoutValidation("Content-Type", "text/plain"));
    ASSERT_EQ(headers.Entries().size(), 2u);
    EXPECT_EQ(headers.Entries()[0].first, "Set-Cookie");
    EXPECT_EQ(headers.Entries()[0].second, (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_TRUE(headers.Remove("SET-COOKIE"));
    EXPECT_EQ(headers.GetValues("Set-Cookie"), nullptr);
}

} // namespace
