#include "HttpTestSupport.h"
#include "ScriptedManager.h"

#include "platform/core/LogQuote.h"
#include "sdk/http/HttpLogger.h"
#include "sdk/http/VantaHttpConnection.h"
#include "sdk/http/VantaHttpConnectionWithLogging.h"

#include <gtest/gtest.h>

using namespace httptest;
using namespace korvane::tessel::network;
using korvane::tessel::logging::LogLevel;

namespace {

using Scripted = ScriptedManager<HttpRequestPtr, HttpResponsePtr>;

HttpResponsePtr TextResponse(const HttpRequestPtr& request, int status, const std::string& text) {
    auto response = std::make_shared<HttpResponse>();
    response->StatusCode = status;
    response->Request = request;
    response->Body = HttpBody::FromText(text);
    return response;
}

class HttpLoggingTest : public ::testing::Test {
protected:
    std::shared_ptr<Scripted> _scripted = std::make_shared<Scripted>();
    std::shared_ptr<HttpLoggerSettings> _settings = std::make_shared<HttpLoggerSettings>();
    VantaHttpConnectionWithLogging _logging{_settings, _scripted};
    ScopedLogCapture _log;
};

TEST_F(HttpLoggingTest, WritesTheRequestLineAtOnceAndTheResponseLineOnResolve) {
    auto request = MakeRequest("POST", "http://example.com:8080/add?v=2");
    request->Body = HttpBody::FromText("line one\nline  two");
    auto task = _logging.RegisterRequest(request, {});
    ASSERT_EQ(_log.Lines().size(), 1u);
    EXPECT_EQ(_log.Lines()[0].Tag, "www\xE2\x96\xBA"); // U+25BA
    EXPECT_EQ(_log.Lines()[0].Level, LogLevel::Info);
    // The request body is written whole, as it is.
    EXPECT_EQ(_log.Lines()[0].Message, "http://example.com:8080/add?v=2 POST: line one\nline  two");

    auto response = TextResponse(request, 200, "ok");
    _scripted->Resolve(0, response);
    ASSERT_EQ(_log.Lines().size(), 2u);
    EXPECT_EQ(_log.Lines()[1].Message, "http://example.com:8080/add?v=2 DATA : ok");
    // The decorator hands back the decorated task itself.
    EXPECT_EQ(task, _scripted->Registrations[0].Source.ResultTask());
    EXPECT_EQ(_scripted->Registrations[0].Request, request);
}

TEST_F(HttpLoggingTest, LongBodiesAreCutToTheQuoteLimitWithTheirLength) {
    const std::string body(100000, 'b');
    auto request = MakeRequest("POST", "http://h/up");
    request->Body = HttpBody::FromText(body);
    _logging.RegisterRequest(request, {});
    _scripted->Resolve(0, TextResponse(request, 200, std::string(50000, 'r')));
    ASSERT_EQ(_log.Lines().size(), 2u);
    const std::string cut = "... (cut; ";
    EXPECT_EQ(_log.Lines()[0].Message, "http://h/up POST: " + std::string(vanta::LogQuoteLimit, 'b') + cut +
                                           "100000 characters in all)");
    EXPECT_EQ(_log.Lines()[1].Message, "http://h/up DATA : " + std::string(vanta::LogQuoteLimit, 'r') + cut +
                                           "50000 characters in all)");
}

TEST_F(HttpLoggingTest, UserInfoAndFragmentStayOutOfTheLog) {
    auto request = MakeRequest("GET", "https://user:secret@example.com:443/p?q=1#part");
    _logging.RegisterRequest(request, {});
    _scripted->Resolve(0, TextResponse(request, 200, "ok"));
    EXPECT_EQ(_log.Messages(), (std::vector<std::string>{"https://example.com/p?q=1 GET: ",
                                                         "https://example.com/p?q=1 DATA : ok"}));
}

TEST_F(HttpLoggingTest, ResponseLineDependsOnStatusBodyAndLimits) {
    struct Case {
        const char* name;
        std::function<HttpResponsePtr(const HttpRequestPtr&)> make;
        std::string expected;
    };
    _settings->MaxResponseLength = 10;
    const std::vector<Case> cases = {
        {"ten characters", [](auto r) { return TextResponse(r, 200, "0123456789"); }, "DATA : 0123456789"},
        {"eleven characters", [](auto r) { return TextResponse(r, 200, "0123456789A"); },
         "DATA(Log suppressed. Length=11)"},
        // A character beyond U+FFFF counts two UTF-16 units.
        {"counted in UTF-16", [](auto r) { return TextResponse(r, 200, "012345678\xF0\x9F\x98\x80"); },
         "DATA(Log suppressed. Length=11)"},
        {"white-space runs", [](auto r) { return TextResponse(r, 200, "a  b\nc d"); }, "DATA : abc d"},
        {"empty text", [](auto r) { return TextResponse(r, 200, ""); }, "DATA(Empty. Length=0)"},
        {"no body",
         [](auto r) {
             auto response = TextResponse(r, 204, "");
             response->Body.reset();
             return response;
         },
         "DATA(Empty. Length=0)"},
        {"binary",
         [](auto r) {
             auto response = TextResponse(r, 200, "");
             response->Body = HttpBody::FromBytes({0, 1, 2});
             return response;
         },
         "DATA(binary)"},
        {"error status",
         [](auto r) {
             auto response = TextResponse(r, 503, "down");
             response->ReasonPhrase = "HTTP/1.1 503 Service Unavailable";
             return response;
         },
         "ERROR: ServiceUnavailable: HTTP/1.1 503 Service Unavailable"},
        {"suppressed by predicate", [](auto r) { return TextResponse(r, 200, "secret"); },
         "DATA(Log suppressed. Length=6)"},
    };
    _settings->ShouldSuppressBodyPredicate = [](const HttpResponsePtr& response) {
        return response->Body && response->Body->ReadAsText() == "secret";
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto request = MakeRequest("GET", "http://h/" + std::to_string(i));
        _logging.RegisterRequest(request, {});
        _scripted->Resolve(i, cases[i].make(request));
        ASSERT_FALSE(_log.Lines().empty());
        EXPECT_EQ(_log.Lines().back().Message, "http://h/" + std::to_string(i) + " " + cases[i].expected)
            << cases[i].name;
    }
}

TEST_F(HttpLoggingTest, RejectedOrCancelledRequestsWriteNoResponseLine) {
    vanta::CancellationTokenSource source;
    _logging.RegisterRequest(MakeRequest("GET", "http://h/a"), source.Token());
    _logging.RegisterRequest(MakeRequest("GET", "http://h/b"), {});
    source.Cancel();
    _scripted->Reject(1, std::make_exception_ptr(vanta::InvalidOperationError("boom")));
    EXPECT_EQ(_log.Messages(), (std::vector<std::string>{"http://h/a GET: ", "http://h/b GET: "}));
}

TEST_F(HttpLoggingTest, ARequestThatFailsToRegisterIsNotLogged) {
    _scripted->ThrowOnRegister = true;
    EXPECT_THROW(_logging.RegisterRequest(MakeRequest("GET", "http://h/a"), {}),
                 vanta::InvalidOperationError);
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(HttpLoggingTest, CancelAllRequestsIsForwarded) {
    auto task = _logging.RegisterRequest(MakeRequest("GET", "http://h/a"), {});
    _logging.CancelAllRequests();
    EXPECT_EQ(_scripted->CancelAllCalls, 1);
    EXPECT_EQ(task->Status(), korvane::tessel::zelotasks::ZeloTaskStatus::Rejected);
}

TEST_F(HttpLoggingTest, DirectResponseLineUsesTheOverrideUri) {
    auto request = MakeRequest("GET", "http://h/real");
    HttpLogger::LogResponse(TextResponse(request, 200, "x"), false, HttpLogger::MAX_MESSAGE_LENGTH,
                            std::string("other"));
    HttpLogger::LogResponse(TextResponse(nullptr, 200, "x"), true, 100, std::nullopt);
    EXPECT_EQ(_log.Messages(),
              (std::vector<std::string>{"other DATA : x", " DATA(Log suppressed. Length=1)"}));
}

TEST(HttpLoggerTest, RemovesLineFeedsAndWhiteSpaceRunsLikeTheExpression) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a  b\nc d", "abc d"},
        {"a\n b", "a b"}, // the line feed goes alone, the single space after it stays
        {"a \nb", "ab"},  // a run that starts with a space takes the line feed with it
        {"a\t\t\tb c", "ab c"},
        {"a\xC2\xA0\xC2\xA0"
         "b",
         "ab"},
        {"\xC3\xA9 \xC3\xA9", "\xC3\xA9 \xC3\xA9"},
        {"\n\n", ""},
        {" ", " "},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(HttpLogger::RemoveLineBreaksAndSpaceRuns(input), expected) << input;
    }
}

TEST(HttpLoggingServerTest, LogsRealRequestsAgainstALocalServer) {
    vanta::testing::LocalHttpServer server;
    server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("gone", "text/plain");
    });
    server.Server().Get("/json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\n  \"a\": 1\n}", "application/json");
    });
    server.Start();
    vanta::WebRequestDriver driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> installed(driver);
    vanta::testing::PollLoop loop{driver};
    ScopedLogCapture log;
    VantaHttpConnectionWithLogging logging;

    auto missing = logging.RegisterRequest(MakeRequest("GET", server.Url("/missing")), {});
    auto json = logging.RegisterRequest(MakeRequest("GET", server.Url("/json")), {});
    ASSERT_TRUE(loop.Until([&] { return !IsPending(missing) && !IsPending(json); }));
    const auto messages = log.Messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], server.Url("/missing") + " GET: ");
    EXPECT_EQ(messages[1], server.Url("/json") + " GET: ");
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        server.Url("/missing") + " ERROR: NotFound: HTTP/1.1 404 Not Found"),
              messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), server.Url("/json") + " DATA : {\"a\": 1}"),
              messages.end());
}

} // namespace
