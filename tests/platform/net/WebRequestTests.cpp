#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"
#include "tests/support/RawSocket.h"

#include "platform/core/Errors.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebRequestDriver.h"

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using vanta::WebRequest;
using vanta::WebRequestResult;

namespace {

// 20,971,520 bytes, which is below the default body limit of 32 MiB, so the large download needs
// no limit of its own.
constexpr std::size_t TwentyMegabytes = 20u * 1024u * 1024u;

// Copies the characters unchanged. An empty string gives an empty vector, which the method cases
// use for a request without a body.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

using vanta::testing::RawSocket;

class WebRequestTest : public ::testing::Test {
protected:
    // The routes are registered before Start, because from then on the server's threads look them
    // up.
    void SetUp() override {
        auto& server = _server.Server();
        server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Multi", "a");
            // set_header adds and does not replace, so the response carries two X-Multi lines, a
            // before b.
            response.set_header("X-Multi", "b");
            response.set_content("hello", "text/plain");
        });
        server.Get("/header", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("X-Token"), "text/plain");
        });
        // The reply holds both the method and the body as the server received them: a POST of raw
        // comes back as POST:raw.
        auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.method + ":" + request.body, "text/plain");
        };
        server.Post("/echo", echo);
        server.Put("/echo", echo);
        server.Patch("/echo", echo);
        server.Delete("/echo", echo);
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("missing", "text/plain");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            // This header exists on the redirect alone, so finding it in the final result would
            // mean that the headers of both responses were mixed.
            response.set_header("X-First", "1");
            response.set_redirect("/hello");
        });
        // Keeps a server thread inside the handler until released, which leaves the request in
        // flight for as long as a test needs.
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
            _server.HoldUntilReleased();
            response.set_content("late", "text/plain");
        });
        // Replies with the client's port. Two requests that get the same port back travelled over
        // the same connection.
        server.Get("/port", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.remote_port), "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(TwentyMegabytes, 'x'), "application/octet-stream");
        });
        server.Get("/kilobyte", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(1024, 'k'), "text/plain");
        });
        // Chunked: no length is announced, so only the bytes as they come show the size.
        server.Get("/kilobyte-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                // Four parts of 256 bytes make 1024, the same size as the plain kilobyte route, so
                // both can be tested against the same limits.
                const std::string part(256, 'c');
                for (int i = 0; i < 4; ++i) {
                    sink.write(part.data(), part.size());
                }
                sink.done();
                return true;
            });
        });
        server.Get("/to-https", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("https://127.0.0.1:1/hello");
        });
        // Replies with the size it received, so a large upload can be checked without sending its
        // body back.
        server.Post("/size", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.body.size()), "text/plain");
        });
        _server.Start();
    }

    // Sends and polls until the request is done.
    void Run(WebRequest& request, std::chrono::milliseconds limit = 10s) {
        auto operation = request.Send();
        // A failed ASSERT_TRUE leaves only this helper. The calling test goes on to its own
        // checks, and the URL in the message tells which request got stuck.
        ASSERT_TRUE(_loop.Until([&] { return operation->IsDone(); }, limit)) << request.Url();
    }

    // The server outlives the driver, whose end closes the kept-alive connections the server's
    // threads would otherwise wait on.
    vanta::testing::LocalHttpServer _server;
    vanta::WebRequestDriver _driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> _installed{_driver};
    vanta::testing::PollLoop _loop{_driver};
};

TEST_F(WebRequestTest, GetCompletesInsidePollWithBodyAndRepeatedHeaders) {
    WebRequest request(_server.Url("/hello"));
    auto operation = request.Send();
    int completions = 0;
    // Attaching the callback after Send is early enough, because completion waits for a poll.
    operation->OnCompleted([&](vanta::AsyncOperation& done) {
        ++completions;
        EXPECT_EQ(&done, operation.get());
    });
    // Send only starts the request. Until a poll finishes it, the result stays InProgress.
    EXPECT_EQ(request.Result(), WebRequestResult::InProgress);
    ASSERT_TRUE(_loop.Until([&] { return operation->IsDone(); }));

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(operation->Request(), &request);
    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_FALSE(request.Error().has_value());
    EXPECT_EQ(request.Text(), "hello");
    EXPECT_EQ(request.DownloadedBytes(), 5u);
    EXPECT_EQ(request.DownloadProgress(), 1.0f);
    // Repeated headers must stay separate entries in the order they came, neither joined into one
    // value nor cut down to the last.
    std::vector<std::string> multi;
    for (const auto& [name, value] : request.ResponseHeaders()) {
        if (name == "X-Multi") {
            multi.push_back(value);
        }
    }
    EXPECT_EQ(multi, (std::vector<std::string>{"a", "b"}));
    // One more poll after the end must not run the callback a second time.
    _loop.Once();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, MethodsSendTheirBodiesAndContentTypes) {
    struct Case {
        std::string Method;
        std::string Body;
        std::string ContentType;
    };
    // An empty content type stands for no Content-Type header at all. The raw case matters most
    // here: it has a body, yet no default type may be added for it.
    const Case cases[] = {
        {"POST", R"({"a":1})", "application/json; charset=utf-8"},
        {"POST", "", ""},
        {"POST", "raw", ""},
        {"PUT", "put body", "text/plain"},
        {"PATCH", "p", "text/plain"},
        {"DELETE", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Method + " '" + c.Body + "'");
        WebRequest request(_server.Url("/echo"), c.Method);
        request.SetUploadData(Bytes(c.Body), c.ContentType);
        Run(request);
        EXPECT_EQ(request.ResponseCode(), 200);
        EXPECT_EQ(request.Text(), c.Method + ":" + c.Body);
        // The requests run one after another, so the last one the server saw belongs to this case.
        const auto seen = _server.Seen().back();
        auto contentType = seen.Headers.find("Content-Type");
        if (c.ContentType.empty()) {
            // The message is evaluated only when the check fails, and then the iterator points at
            // a real entry, so reading it is valid.
            EXPECT_EQ(contentType, seen.Headers.end()) << contentType->second;
        } else {
            ASSERT_NE(contentType, seen.Headers.end());
            EXPECT_EQ(contentType->second, c.ContentType);
        }
    }
}

TEST_F(WebRequestTest, HeadHasHeadersButNoBody) {
    // The server answers HEAD through the GET route, with headers that describe a five-byte body
    // which never follows. The client must finish without waiting for those bytes.
    WebRequest request(_server.Url("/hello"), "HEAD");
    Run(request);
    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_TRUE(request.Data().empty());
    EXPECT_EQ(_server.Seen().back().Method, "HEAD");
}

TEST_F(WebRequestTest, RequestHeaderIsSentOnceWithItsLastValue) {
    WebRequest request(_server.Url("/header"));
    request.SetRequestHeader("X-Token", "first");
    // Header names compare without regard to case, so this call replaces the first value although
    // the spelling differs.
    request.SetRequestHeader("x-token", "second");
    Run(request);
    EXPECT_EQ(request.Text(), "second");
    const auto headers = _server.Seen().back().Headers;
    // The reply shows a single value in any case. The count is what proves that the older value
    // was not sent beside it.
    EXPECT_EQ(headers.count("X-Token"), 1u);
}

TEST_F(WebRequestTest, UnsafeMethodsHeadersAndTimeoutsAreRejected) {
    // The method is written into the request line, so a line break in it would let the rest pass
    // as header lines. An empty method is refused as well.
    EXPECT_THROW(WebRequest("http://127.0.0.1/", "GET /x HTTP/1.1\r\nX:"), vanta::ArgumentError);
    EXPECT_THROW(WebRequest("http://127.0.0.1/", ""), vanta::ArgumentError);
    WebRequest request("http://127.0.0.1/");
    // A carriage return or line feed in a value would end the header line early. A name must not
    // be empty or hold a space or a colon, since the colon is what separates it from the value.
    const std::pair<std::string, std::string> badHeaders[] = {
        {"X-A", "v\r\nX-Injected: 1"}, {"X-A", "v\nx"}, {"X A", "v"}, {"X-A:", "v"}, {"", "v"}};
    for (const auto& [name, value] : badHeaders) {
        EXPECT_THROW(request.SetRequestHeader(name, value), vanta::ArgumentError) << name;
    }
    // The content type goes out as a header, so it is held to the same rule as other header
    // values.
    EXPECT_THROW(request.SetUploadData({}, "text/plain\r\nX-Injected: 1"), vanta::ArgumentError);
    EXPECT_THROW(request.SetTimeout(-1), vanta::ArgumentOutOfRangeError);
}

TEST_F(WebRequestTest, NotFoundIsAProtocolErrorThatKeepsItsBody) {
    WebRequest request(_server.Url("/missing"));
    Run(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request.ResponseCode(), 404);
    EXPECT_EQ(request.Text(), "missing");
    // The error is the status line of the response. An HTTP failure is still a full answer, so the
    // code and the body stay readable, unlike after a connection error, where the code is 0.
    EXPECT_EQ(request.Error(), std::optional<std::string>("HTTP/1.1 404 Not Found"));
}

TEST_F(WebRequestTest, RedirectIsFollowedAndOnlyTheFinalHeadersAreKept) {
    WebRequest request(_server.Url("/moved"));
    Run(request);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Text(), "hello");
    for (const auto& header : request.ResponseHeaders()) {
        EXPECT_NE(header.first, "X-First");
    }
}

TEST_F(WebRequestTest, ServerThatNeverAnswersTimesOut) {
    // The socket lets the client connect but sends nothing, so only the timeout can end this
    // request.
    RawSocket silent(true);
    WebRequest request(silent.Url());
    request.SetTimeout(1);
    auto start = std::chrono::steady_clock::now();
    Run(request);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_NE(request.Error().value_or("").find("timed out"), std::string::npos)
        << request.Error().value_or("");
    // The lower bound shows that the one-second timeout ended the request and not some earlier
    // failure; 900 ms leaves room for timer precision.
    EXPECT_GE(elapsed, 900ms);
    // The wait is spread over many polls. A driver that blocked inside one poll until the timeout
    // would fail here.
    EXPECT_LT(_loop.LongestPoll, 100ms);
}

TEST_F(WebRequestTest, ResponseBodyAboveTheLimitFailsAndKeepsNothing) {
    struct Case {
        std::string Path;
        std::size_t Limit;
        bool Fits;
    };
    // The limit is inclusive: 1024 bytes fit a limit of 1024 and fail at 1023. In the last case
    // three parts make 768 bytes and the fourth brings 1024, past the limit of 1000, with no
    // announced length to warn of it.
    const Case cases[] = {{"/kilobyte", 1024, true},
                          {"/kilobyte", 1023, false},
                          {"/kilobyte-chunked", 1024, true},
                          {"/kilobyte-chunked", 1000, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Path + " within " + std::to_string(test.Limit));
        WebRequest request(_server.Url(test.Path));
        request.SetMaxBodySize(test.Limit);
        Run(request);
        if (test.Fits) {
            EXPECT_EQ(request.Result(), WebRequestResult::Success);
            EXPECT_EQ(request.DownloadedBytes(), 1024u);
        } else {
            EXPECT_EQ(request.Result(), WebRequestResult::DataProcessingError);
            EXPECT_EQ(request.Error(),
                      "The response body exceeds the limit of " + std::to_string(test.Limit) + " bytes");
            // Bytes that arrived before the limit was passed are dropped too, so a caller never
            // sees a cut-off body.
            EXPECT_TRUE(request.Data().empty());
        }
    }
}

TEST_F(WebRequestTest, LimitsHaveSaneDefaultsAndRefuseNegativeValues) {
    WebRequest request(_server.Url("/hello"));
    // The default of 32 MiB is 33,554,432 bytes.
    EXPECT_EQ(request.MaxBodySize(), 32u * 1024u * 1024u);
    EXPECT_EQ(request.ConnectTimeout(), 30);
    EXPECT_EQ(request.LowSpeedBytesPerSecond(), 1);
    // Together with the rate of 1 byte per second, this gives up on a transfer that stands still
    // for a minute, even if no overall timeout is set.
    EXPECT_EQ(request.LowSpeedSeconds(), 60);
    EXPECT_THROW(request.SetConnectTimeout(-1), vanta::ArgumentOutOfRangeError);
    EXPECT_THROW(request.SetLowSpeedLimit(-1, 60), vanta::ArgumentOutOfRangeError);
    EXPECT_THROW(request.SetLowSpeedLimit(1, -1), vanta::ArgumentOutOfRangeError);
}

TEST_F(WebRequestTest, ServerThatAcceptsAndNeverAnswersFailsOnTheLowSpeedLimit) {
    RawSocket silent(true);
    WebRequest request(silent.Url());
    // Less than 1 byte per second for 1 second ends the request. No overall timeout is set, so
    // this rule alone has to stop it.
    request.SetLowSpeedLimit(1, 1);
    Run(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    // The wording separates this failure from an overall timeout, which reports that the request
    // timed out.
    EXPECT_NE(request.Error().value_or("").find("too slow"), std::string::npos)
        << request.Error().value_or("");
}

TEST_F(WebRequestTest, PlainRedirectMayGoUpToHttps) {
    // Port 1 refuses, so reaching it at all shows the redirect was followed.
    WebRequest request(_server.Url("/to-https"));
    Run(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    // A scheme that was refused would be reported as not supported. Any other connection error
    // means that the https address was really tried.
    EXPECT_EQ(request.Error().value_or("").find("not supported"), std::string::npos)
        << request.Error().value_or("");
    EXPECT_EQ(_server.Seen().size(), 1u);
}

TEST_F(WebRequestTest, TransportFailuresCompleteAsConnectionErrors) {
    RawSocket refused(false);
    // In turn: a port that refuses, a name under a reserved domain that does not resolve, a scheme
    // that is not accepted, and text that is no URL. Even the last two complete through a poll and
    // do not throw from the constructor or from Send.
    const std::string urls[] = {refused.Url(), "http://no-such-host.invalid/", "ftp://127.0.0.1/",
                                "not a url"};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        WebRequest request(url);
        // The request's own limit of 10 seconds lies below the 15 seconds Run waits, so a stuck
        // transfer ends as a failed request before the wait gives up.
        request.SetTimeout(10);
        Run(request, 15s);
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request.ResponseCode(), 0);
        EXPECT_FALSE(request.Error().value_or("").empty());
    }
    // The bound covers the name lookup as well, which must not block a poll while it waits for a
    // resolver.
    EXPECT_LT(_loop.LongestPoll, 100ms);
}

TEST_F(WebRequestTest, AbortBeforeSendNeverReachesTheServer) {
    WebRequest request(_server.Url("/hello"));
    request.Abort();
    auto operation = request.Send();
    EXPECT_EQ(_driver.RunningTransfers(), 0u);
    // Although the outcome is already settled, the operation is not done when Send returns, so the
    // caller can still attach a callback before the next poll.
    EXPECT_FALSE(operation->IsDone());
    _loop.Once();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), std::optional<std::string>("Request aborted"));
    EXPECT_TRUE(_server.Seen().empty());
}

TEST_F(WebRequestTest, AbortDuringRequestCompletesOnTheNextPollNotInsideAbort) {
    WebRequest request(_server.Url("/hold"));
    auto operation = request.Send();
    // Once the handler holds the request, the abort is certain to meet a transfer in progress and
    // not one still connecting.
    ASSERT_TRUE(_loop.Until([&] { return _server.Held() == 1; }));
    ASSERT_FALSE(operation->IsDone());
    int completions = 0;
    operation->OnCompleted([&](vanta::AsyncOperation&) { ++completions; });

    request.Abort();
    EXPECT_EQ(completions, 0);
    // The transfer is dropped at once; only the report waits for the next poll. Code that calls
    // Abort is therefore not re-entered by its own callback.
    EXPECT_EQ(_driver.RunningTransfers(), 0u);
    _loop.Once();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_EQ(request.Error(), std::optional<std::string>("Request aborted"));
    // Aborting a finished request changes nothing and reports nothing.
    request.Abort();
    _loop.Once();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, ReleaseDuringRequestRunsNoCallback) {
    // Nothing releases the handler between the two passes, so the expected count goes from 1 to 2.
    int held = 0;
    for (bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "destructor" : "Dispose");
        auto request = std::make_unique<WebRequest>(_server.Url("/hold"));
        auto operation = request->Send();
        bool called = false;
        operation->OnCompleted([&](vanta::AsyncOperation&) { called = true; });
        ++held;
        ASSERT_TRUE(_loop.Until([&] { return _server.Held() == held; }));
        if (byDestructor) {
            request.reset();
        } else {
            request->Dispose();
            EXPECT_THROW(request->Send(), vanta::ObjectDisposedError);
        }
        // The operation is shared and can outlive its request, so its pointer back to the request
        // must be cleared on release.
        EXPECT_EQ(operation->Request(), nullptr);
        EXPECT_EQ(_driver.RunningTransfers(), 0u);
        // The condition is never true, so this simply polls for 100 ms to give a late callback
        // time to appear. The false result is expected.
        _loop.Until([&] { return false; }, 100ms);
        EXPECT_FALSE(called);
        // A released request never marks its operation as done, so code that waits on the
        // operation alone would not finish.
        EXPECT_FALSE(operation->IsDone());
    }
}

TEST_F(WebRequestTest, ReleasingAFinishedRequestBeforeDeliveryDropsItsCallback) {
    WebRequest first(_server.Url("/hello"));
    WebRequest second(_server.Url("/hello"));
    // Both requests are aborted before they are sent, so both are ready to be delivered in the
    // same poll.
    first.Abort();
    second.Abort();
    auto firstOperation = first.Send();
    auto secondOperation = second.Send();
    bool secondCalled = false;
    // This runs in the middle of delivery and disposes a request whose own turn is still to come.
    // The driver has to notice that and skip it.
    firstOperation->OnCompleted([&](vanta::AsyncOperation&) { second.Dispose(); });
    secondOperation->OnCompleted([&](vanta::AsyncOperation&) { secondCalled = true; });
    _loop.Once();
    // The second poll shows that the callback was dropped and not merely put off.
    _loop.Once();
    EXPECT_TRUE(firstOperation->IsDone());
    EXPECT_FALSE(secondCalled);
}

TEST_F(WebRequestTest, SequentialRequestsToOneHostReuseTheConnection) {
    WebRequest first(_server.Url("/port"));
    Run(first);
    WebRequest second(_server.Url("/port"));
    Run(second);
    ASSERT_EQ(first.ResponseCode(), 200);
    // Equal ports mean that the connection was kept open and used again.
    EXPECT_EQ(first.Text(), second.Text());
}

TEST_F(WebRequestTest, TwentyMegabyteBodiesKeepEveryPollShort) {
    WebRequest upload(_server.Url("/size"), "POST");
    upload.SetUploadData(std::vector<std::uint8_t>(TwentyMegabytes, 'y'), "application/octet-stream");
    WebRequest download(_server.Url("/big"));
    // Both transfers run at the same time, so one poll may have to serve an upload and a download.
    auto uploaded = upload.Send();
    auto downloaded = download.Send();
    ASSERT_TRUE(_loop.Until([&] { return uploaded->IsDone() && downloaded->IsDone(); }, 60s));

    EXPECT_EQ(upload.Text(), std::to_string(TwentyMegabytes));
    EXPECT_EQ(upload.UploadProgress(), 1.0f);
    EXPECT_EQ(download.DownloadedBytes(), TwentyMegabytes);
    // More than two polls prove that the work was split up, which makes the bound on the longest
    // poll meaningful.
    EXPECT_GT(_loop.Polls, 2);
    EXPECT_LT(_loop.LongestPoll, 100ms);
}

TEST_F(WebRequestTest, ARequestIsSentOnceAndNotChangedAfterwards) {
    WebRequest request(_server.Url("/hello"));
    Run(request);
    // A finished request cannot be sent again or altered, as its results belong to what was sent.
    // Another attempt needs a new WebRequest.
    EXPECT_THROW(request.Send(), vanta::InvalidOperationError);
    EXPECT_THROW(request.SetRequestHeader("X-A", "b"), vanta::InvalidOperationError);
    EXPECT_THROW(request.SetTimeout(3), vanta::InvalidOperationError);
}

TEST(WebRequestDriverTest, DestroyedDriverEndsItsRequestsWithoutCallbacks) {
    vanta::testing::LocalHttpServer server;
    server.Server().Get("/hold",
                        [&](const httplib::Request&, httplib::Response&) { server.HoldUntilReleased(); });
    server.Start();
    WebRequest request(server.Url("/hold"));
    std::shared_ptr<vanta::WebRequestAsyncOperation> operation;
    bool called = false;
    {
        vanta::WebRequestDriver driver;
        vanta::ScopedInstall<vanta::WebRequestDriver> installed(driver);
        operation = request.Send();
        operation->OnCompleted([&](vanta::AsyncOperation&) { called = true; });
        driver.Poll();
    }
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(called);
}

} // namespace
