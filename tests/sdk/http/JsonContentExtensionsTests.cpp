/*
 * Checks that reading a response body as JSON gives a resolved task for an object, and a rejected
 * one with NullReferenceError for absent content or FormatError for text that is no JSON object.
 */
#include "platform/core/Errors.h"
#include "sdk/http/JsonContentExtensions.h"
#include "tests/support/RejectedWith.h"

#include <gtest/gtest.h>

using namespace korvane::tessel::network;
using korvane::tessel::zelotasks::ZeloTaskStatus;

namespace {
HttpResponsePtr ResponseWith(const std::string& text) {
    auto response = std::make_shared<HttpResponse>();
    response->StatusCode = 200;
    response->Body = HttpBody::FromText(text, "application/json");
    return response;
}

// Whether reading the response as JSON fails with Error.
template <typename Error> bool RejectedWith(const HttpResponsePtr& response) {
    return korvane::tessel::testing::RejectedWith<Error>(JsonTokenExtensions::AsyncContentAsJson(response));
}
} // namespace

TEST(JsonContentExtensions, ParsesAnObjectBody) {
    auto task = JsonTokenExtensions::AsyncContentAsJson(ResponseWith(R"({"a": [1, 2], "b": "x"})"));
    ASSERT_EQ(task->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(task->Result()["a"][1], 2);
    EXPECT_EQ(task->Result()["b"], "x");
}

TEST(JsonContentExtensions, MissingOrUnreadableContentRejects) {
    EXPECT_TRUE(RejectedWith<vanta::NullReferenceError>(nullptr));
    EXPECT_TRUE(RejectedWith<vanta::NullReferenceError>(std::make_shared<HttpResponse>()));
    // Well-formed JSON is not enough: the array and the bare number are refused with the same
    // FormatError as the truncated object, so only an object may be the root.
    for (const char* text : {"", "{\"a\":", "[1, 2]", "42"}) {
        EXPECT_TRUE(RejectedWith<vanta::FormatError>(ResponseWith(text))) << text;
    }
}
