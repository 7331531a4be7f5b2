#include "HttpTestSupport.h"
#include "tests/support/RejectedWith.h"

#include "platform/core/Errors.h"
#include "platform/net/Endpoints.h"
#include "sdk/http/HttpUtils.h"
#include "sdk/http/VantaHttpConnection.h"

#include <gtest/gtest.h>

using namespace httptest;
using namespace korvane::tessel::network;
using korvane::tessel::httpsystem::HttpUtils;
using korvane::tessel::testing::RejectedWith;
using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTaskStatus;

namespace {

class VantaHttpConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& server = _server.Server();
        server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Reply", "one");
            response.set_header("X-Reply", "two");
            response.set_content("hello there", "text/plain; charset=utf-8");
        });
        server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "application/octet-stream");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such thing", "text/plain");
        });
        // Blocks the server's handler until a test calls Release, so the request is certain to be
        // unfinished when it is cancelled.
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
            _server.HoldUntilReleased();
            response.set_content("late", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(24u * 1024u * 1024u, 'z'), "application/octet-stream");
        });
        // Routes come first, as the server's threads read the route tables once it is serving.
        _server.Start();
    }

    // Polls until the task leaves Pending. A task that did not resolve yields null, so a caller
    // must test the result before using it; the expectations here do not stop the test.
    HttpResponsePtr Await(const IZeloTaskPtr<HttpResponsePtr>& task) {
        EXPECT_TRUE(_loop.Until([&] { return !IsPending(task); }));
        EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved);
        return task->Status() == ZeloTaskStatus::Resolved ? task->Result() : nullptr;
    }

    // Proves that requests have reached the server's handler, not just that they were registered.
    bool WaitForHeld(int count) {
        return _loop.Until([&] { return _server.Held() >= count; });
    }

    vanta::testing::LocalHttpServer _server;
    vanta::WebRequestDriver _driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> _installed{_driver};
    vanta::testing::PollLoop _loop{_driver};
    VantaHttpConnection _connection;
};

TEST_F(VantaHttpConnectionTest, GetResolvesWithStatusBodyAndSortedHeaders) {
    auto response = Await(_connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), {}));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->StatusCode, 200);
    EXPECT_TRUE(response->Success());
    EXPECT_FALSE(response->ReasonPhrase.has_value());
    ASSERT_TRUE(response->Body);
    EXPECT_EQ(response->Body->ReadAsText(), "hello there");
    EXPECT_FALSE(response->Body->TextOrigin);
    EXPECT_EQ(response->Body->ContentType()->MediaType, "text/plain");
    // Content headers land with the body only; a repeated name keeps both values.
    EXPECT_FALSE(response->Headers.Contains("Content-Type"));
    EXPECT_FALSE(response->Headers.Contains("Content-Length"));
    EXPECT_TRUE(response->Body->Headers.Contains("Content-Length"));
    ASSERT_NE(response->Headers.GetValues("X-Reply"), nullptr);
    EXPECT_EQ(*response->Headers.GetValues("X-Reply"), (std::vector<std::string>{"one", "two"}));
    // The body's set also holds ordinary headers, so only the response's own set is filtered.
    EXPECT_NE(response->Body->Headers.GetValues("X-Reply"), nullptr);
    EXPECT_EQ(response->Request->Uri.AbsolutePath(), "/hello");
}

TEST_F(VantaHttpConnectionTest, PostSendsBodyWithItsContentTypeAndOnlyTheFirstHeaderValue) {
    auto request = MakeRequest("POST", _server.Url("/echo"));
    request->Body = HttpBody::FromText("{\"n\":1}", "application/json");
    // Both values are kept in the request, yet only the first goes out, unlike the response side,
    // where a repeated name keeps both of its values.
    request->Headers.TryAddWithoutValidation("X-Twice", "first");
    request->Headers.TryAddWithoutValidation("X-Twice", "second");
    auto response = Await(_connection.RegisterRequest(request, {}));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->Body->ReadAsText(), "{\"n\":1}");
    EXPECT_TRUE(HttpUtils::HasByteContent(response));

    const auto seen = _server.Seen().back();
    EXPECT_EQ(seen.Body, "{\"n\":1}");
    EXPECT_EQ(seen.Headers.find("Content-Type")->second, "application/json; charset=utf-8");
    EXPECT_EQ(seen.Headers.count("X-Twice"), 1u);
    EXPECT_EQ(seen.Headers.find("X-Twice")->second, "first");
}

TEST_F(VantaHttpConnectionTest, PostWithEmptyOrMissingBodySendsNoBodyAndNoContentType) {
    for (bool emptyBody : {true, false}) {
        SCOPED_TRACE(emptyBody ? "empty byte body" : "no body");
        auto request = MakeRequest("POST", _server.Url("/echo"));
        if (emptyBody) {
            request->Body = HttpBody::FromText("", "application/json");
        }
        auto response = Await(_connection.RegisterRequest(request, {}));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->StatusCode, 200);
        const auto seen = _server.Seen().back();
        EXPECT_EQ(seen.Method, "POST");
        EXPECT_EQ(seen.Body, "");
        // The first pass names application/json, and still no Content-Type may go out.
        EXPECT_EQ(seen.Headers.count("Content-Type"), 0u);
    }
}

TEST_F(VantaHttpConnectionTest, HeadResolvesWithoutBody) {
    // cpp-httplib serves HEAD through the GET route of the same path, so /hello answers here
    // without a handler of its own.
    auto response = Await(_connection.RegisterRequest(MakeRequest("HEAD", _server.Url("/hello")), {}));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->StatusCode, 200);
    EXPECT_FALSE(response->Body.has_value());
    EXPECT_EQ(_server.Seen().back().Method, "HEAD");
}

TEST_F(VantaHttpConnectionTest, ErrorStatusResolvesWithStatusLineAndBody) {
    auto response = Await(_connection.RegisterRequest(MakeRequest("GET", _server.Url("/missing")), {}));
    ASSERT_TRUE(response);
    // An HTTP error is a normal result: callers must look at Success or StatusCode, since Fail
    // handlers do not run for it.
    EXPECT_EQ(response->StatusCode, 404);
    EXPECT_FALSE(response->Success());
    // ReasonPhrase holds the whole status line here, not just the phrase, and HttpErrorMessage
    // puts the status name before it.
    EXPECT_EQ(response->ReasonPhrase, "HTTP/1.1 404 Not Found");
    ASSERT_TRUE(response->Body);
    EXPECT_EQ(response->Body->ReadAsText(), "no such thing");
    EXPECT_EQ(HttpUtils::HttpErrorMessage(response), "NotFound: HTTP/1.1 404 Not Found");
}

TEST_F(VantaHttpConnectionTest, TransportFailuresResolveWithStatusZeroAndTheEngineText) {
    RawSocket silent(true);
    RawSocket refused(false);
    VantaHttpConnection timed(HttpSettings(vanta::TimeSpan::FromSeconds(1.9)));

    auto silentTask = timed.RegisterRequest(MakeRequest("GET", silent.Url()), {});
    auto refusedTask = _connection.RegisterRequest(MakeRequest("GET", refused.Url()), {});
    auto unsetTask = _connection.RegisterRequest(
        MakeRequest("POST", vanta::Endpoints::Origin("stats_endpoint") + "/event"), {});
    for (const auto& task : {silentTask, refusedTask, unsetTask}) {
        auto response = Await(task);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->StatusCode, 0);
        ASSERT_TRUE(response->ReasonPhrase.has_value());
        EXPECT_FALSE(response->ReasonPhrase->empty());
        EXPECT_EQ(HttpUtils::HttpErrorMessage(response), "0: " + *response->ReasonPhrase);
    }
    // The engine got whole seconds: 1.9 s became 1 s, which the transport's own text reports.
    const std::string& timedOut = *silentTask->Result()->ReasonPhrase;
    const auto after = timedOut.find("timed out after ");
    ASSERT_NE(after, std::string::npos) << timedOut;
    EXPECT_LT(std::stoi(timedOut.substr(after + 16)), 1900) << timedOut;
}

TEST_F(VantaHttpConnectionTest, RegisterRequestRejectsBadArgumentsAtOnce) {
    EXPECT_THROW(_connection.RegisterRequest(nullptr, {}), vanta::ArgumentNullError);
    // A value that would smuggle in another header line is refused before anything is sent.
    auto injected = MakeRequest("GET", _server.Url("/hello"));
    injected->Headers.TryAddWithoutValidation("X-Note", "a\r\nX-Admin: 1");
    EXPECT_THROW(_connection.RegisterRequest(injected, {}), vanta::ArgumentError);

    using Record = VantaHttpConnection::VantaHTTPRequest;
    for (bool missingEngineRequest : {true, false}) {
        try {
            // Each pass leaves exactly one argument null, and the reported name must be that
            // argument's.
            Record(missingEngineRequest ? nullptr : std::make_unique<vanta::WebRequest>(_server.Url("/")),
                   missingEngineRequest ? MakeRequest("GET", _server.Url("/")) : nullptr);
            ADD_FAILURE() << "no error";
        } catch (const vanta::ArgumentNullError& error) {
            EXPECT_EQ(error.ParamName(), missingEngineRequest ? "vantaRequest" : "requestMessage");
        }
    }

    vanta::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // A token cancelled beforehand gives a cancelled task, not an exception, and no transfer may
    // start.
    auto task = _connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), cancelled.Token());
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(task));
    // The condition is never true, so this polls for the full 50 ms and gives a transfer started
    // by mistake time to reach the server.
    _loop.Until([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(_server.Seen().empty());
    EXPECT_EQ(_driver.RunningTransfers(), 0u);
}

TEST_F(VantaHttpConnectionTest, CancellingTheTokenDuringTheRequestRejectsItAndIgnoresTheLateAnswer) {
    vanta::CancellationTokenSource source;
    auto task = _connection.RegisterRequest(MakeRequest("GET", _server.Url("/hold")), source.Token());
    ASSERT_TRUE(WaitForHeld(1));
    source.Cancel();
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(task));
    // Checked before any further polling: the cancel itself has to stop the transfer.
    EXPECT_EQ(_driver.RunningTransfers(), 0u);
    // Now the server can answer; the task must keep its cancelled state while 100 ms of polling
    // let that answer arrive.
    _server.Release();
    _loop.Until([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(task));
}

TEST_F(VantaHttpConnectionTest, CancellingTheTokenAfterTheResponseDoesNothing) {
    vanta::CancellationTokenSource source;
    auto task = _connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), source.Token());
    ASSERT_TRUE(Await(task));
    source.Cancel();
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved);
}

TEST_F(VantaHttpConnectionTest, CancelAllRequestsRejectsEveryRunningRequest) {
    std::vector<IZeloTaskPtr<HttpResponsePtr>> tasks;
    for (int i = 0; i < 3; ++i) {
        tasks.push_back(_connection.RegisterRequest(MakeRequest("GET", _server.Url("/hold")), {}));
    }
    ASSERT_TRUE(WaitForHeld(3));
    _connection.CancelAllRequests();
    for (const auto& task : tasks) {
        EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(task));
    }
    _server.Release();
    _loop.Until([] { return false; }, std::chrono::milliseconds(100));
    for (const auto& task : tasks) {
        EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(task));
    }
    // The connection still serves new requests.
    EXPECT_EQ(Await(_connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), {}))->StatusCode,
              200);
}

TEST_F(VantaHttpConnectionTest, ThrowingContinuationsStopNoCancellationAndOneErrorComesOut) {
    // Through CancelAllRequests and through Dispose alike.
    for (bool dispose : {false, true}) {
        SCOPED_TRACE(dispose ? "Dispose" : "CancelAllRequests");
        VantaHttpConnection connection;
        std::vector<IZeloTaskPtr<HttpResponsePtr>> tasks;
        for (int i = 0; i < 3; ++i) {
            // Nothing polls between here and the cancel, so all three tasks are still pending when
            // the handlers are attached.
            tasks.push_back(connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), {}));
        }
        // Handlers 0 and 1 throw and task 2 has none. Cancellation has to go on past each throw so
        // that task 2 is cancelled too, and only the first error is then rethrown; the second is
        // dropped.
        for (int i = 0; i < 2; ++i) {
            tasks[i]->Fail([i](std::exception_ptr) {
                throw vanta::InvalidOperationError("continuation " + std::to_string(i) + " failed");
            });
        }
        try {
            dispose ? connection.Dispose() : connection.CancelAllRequests();
            ADD_FAILURE() << "no error";
        } catch (const vanta::InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), "continuation 0 failed");
        }
        for (const auto& task : tasks) {
            EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(task));
        }
    }
}

TEST_F(VantaHttpConnectionTest, DisposeCancelsOnceAndRefusesLaterUse) {
    auto task = _connection.RegisterRequest(MakeRequest("GET", _server.Url("/hold")), {});
    ASSERT_TRUE(WaitForHeld(1));
    // A continuation that tries to start a request while the connection goes away is refused.
    bool refused = false;
    // The handler runs inside Dispose, so the connection must count as disposed before it cancels
    // its tasks. Otherwise this would start a new request on a connection that is going away.
    task->Fail([&](std::exception_ptr) {
        try {
            _connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), {});
        } catch (const vanta::ObjectDisposedError&) {
            refused = true;
        }
    });
    _connection.Dispose();
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(task));
    EXPECT_TRUE(refused);
    // A second Dispose does nothing, whereas RegisterRequest and CancelAllRequests throw once the
    // connection is disposed.
    _connection.Dispose();
    try {
        _connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), {});
        ADD_FAILURE() << "no error";
    } catch (const vanta::ObjectDisposedError& error) {
        EXPECT_EQ(error.ObjectName(), "korvane::tessel::network::VantaHttpConnection");
    }
    EXPECT_THROW(_connection.CancelAllRequests(), vanta::ObjectDisposedError);
}

TEST_F(VantaHttpConnectionTest, DestroyingTheConnectionCancelsWhatStillRuns) {
    auto connection = std::make_unique<VantaHttpConnection>();
    auto task = connection->RegisterRequest(MakeRequest("GET", _server.Url("/hold")), {});
    ASSERT_TRUE(WaitForHeld(1));
    // The task must be rejected by the time reset returns, so that nobody waits for ever on a
    // destroyed connection.
    connection.reset();
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(task));
    _server.Release();
    // Polling after the release gives a late answer the chance to reach any code that still used
    // the destroyed connection.
    _loop.Until([] { return false; }, std::chrono::milliseconds(100));
}

TEST_F(VantaHttpConnectionTest, SequentialRequestsReuseTheConnection) {
    ASSERT_TRUE(Await(_connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), {})));
    ASSERT_TRUE(Await(_connection.RegisterRequest(MakeRequest("POST", _server.Url("/echo")), {})));
    const auto seen = _server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    // The same client port on both requests means that one TCP connection carried them.
    EXPECT_EQ(seen[0].RemotePort, seen[1].RemotePort);
}

TEST_F(VantaHttpConnectionTest, ContinuationsRunOnTheCompletingPoll) {
    int continued = 0;
    auto task = _connection.RegisterRequest(MakeRequest("GET", _server.Url("/hello")), {});
    task->ThenResult([&](const HttpResponsePtr& response) { continued = response->StatusCode; });
    EXPECT_EQ(continued, 0);
    ASSERT_TRUE(_loop.Until([&] { return continued != 0; }));
    EXPECT_EQ(continued, 200);
}

TEST_F(VantaHttpConnectionTest, LargeBodyArrivesWhole) {
    auto response = Await(_connection.RegisterRequest(MakeRequest("GET", _server.Url("/big")), {}));
    ASSERT_TRUE(response);
    ASSERT_TRUE(response->Body);
    // All 25,165,824 bytes must be there, and more than one poll shows that the body was gathered
    // over several steps.
    EXPECT_EQ(response->Body->Bytes.size(), 24u * 1024u * 1024u);
    EXPECT_GT(_loop.Polls, 1);
}

} // namespace
