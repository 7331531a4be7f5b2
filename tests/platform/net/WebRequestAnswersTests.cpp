// The driver's seam for recordings and replays: every network answer seen as it is reported, and
// requests answered in place of the network.
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"

#include "platform/net/WebRequest.h"
#include "platform/net/WebRequestDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using vanta::WebRequest;
using vanta::WebRequestAnswer;
using vanta::WebRequestResult;

namespace {

class WebRequestAnswersTest : public ::testing::Test {
protected:
    vanta::testing::LocalHttpServer _server;
    vanta::WebRequestDriver _driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> _installed{_driver};
    vanta::testing::PollLoop _loop{_driver};
};

TEST_F(WebRequestAnswersTest, TheObserverSeesEachNetworkAnswerNumberedBeforeItsCompletionRuns) {
    _server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("nothing here", "text/plain");
    });
    _server.Start();
    struct Seen {
        std::uint64_t Number;
        WebRequestResult Result;
        long Status;
        std::string Body;
        bool CompletedBefore;
    };
    std::vector<Seen> seen;
    bool completed = false;
    // The observer copies what it needs while the request is at hand. It also stores the current
    // value of completed, which is still false if the observer runs ahead of the completion
    // callback.
    _driver.SetAnswerObserver([&](std::uint64_t number, const WebRequest& request) {
        seen.push_back({number, request.Result(), request.ResponseCode(), request.Text(), completed});
    });
    // Aborted before it was sent: it never reaches the network, so it has no number.
    WebRequest local(_server.Url("/missing"));
    local.Abort();
    auto localDone = local.Send();
    WebRequest remote(_server.Url("/missing"));
    auto remoteDone = remote.Send();
    remoteDone->OnCompleted([&](vanta::AsyncOperation&) { completed = true; });
    // Waiting for both operations gives a wrongly reported local request its chance to show up
    // before the size of seen is checked.
    ASSERT_TRUE(_loop.Until([&] { return remoteDone->IsDone() && localDone->IsDone(); }));

    ASSERT_EQ(seen.size(), 1u);
    // Numbering starts at 0 and counts network requests, so the local request takes no number
    // although it was sent first.
    EXPECT_EQ(seen[0].Number, 0u);
    EXPECT_EQ(seen[0].Result, WebRequestResult::ProtocolError);
    EXPECT_EQ(seen[0].Status, 404);
    EXPECT_EQ(seen[0].Body, "nothing here");
    EXPECT_FALSE(seen[0].CompletedBefore);
    EXPECT_EQ(_driver.NetworkRequests(), 1u);
}

TEST_F(WebRequestAnswersTest, AnAnswerSourceAnswersInPlaceOfTheNetworkInThePollItGivesTheAnswer) {
    // The handler runs on the server's threads while the test reads the count, hence the atomic.
    std::atomic<int> served{0};
    _server.Server().Get("/config", [&](const httplib::Request&, httplib::Response& response) {
        ++served;
        response.set_content("from the server", "text/plain");
    });
    _server.Start();
    std::vector<WebRequestAnswer> due;
    // The exchange hands over the waiting answers and leaves due empty, so an answer is given once
    // and a poll with nothing due gets an empty list.
    _driver.SetAnswerSource([&] { return std::exchange(due, {}); });

    WebRequest first(_server.Url("/config"));
    WebRequest second(_server.Url("/config"));
    WebRequest aborted(_server.Url("/config"));
    // Numbers follow the order of sending: first is 0, second is 1 and aborted is 2. The answers
    // below rely on this.
    auto firstDone = first.Send();
    auto secondDone = second.Send();
    auto abortedDone = aborted.Send();
    aborted.Abort();
    // These polls find no answer due. The abort completes without one, while the other requests
    // must stay pending.
    for (int i = 0; i < 5; ++i) {
        _loop.Once();
    }
    EXPECT_FALSE(firstDone->IsDone()) << "nothing answers but the source";
    EXPECT_TRUE(abortedDone->IsDone());
    EXPECT_EQ(aborted.Error(), "Request aborted");

    WebRequestAnswer answer;
    answer.Number = 1;
    answer.Result = WebRequestResult::Success;
    answer.Status = 200;
    answer.Headers = {{"Content-Type", "text/plain"}};
    answer.Body = "recorded";
    due = {answer};
    // Answers for a request that was aborted, and for one this run never sent, are passed over.
    answer.Number = 2;
    due.push_back(answer);
    answer.Number = 9;
    due.push_back(answer);
    _loop.Once();
    EXPECT_FALSE(firstDone->IsDone());
    ASSERT_TRUE(secondDone->IsDone());
    EXPECT_EQ(second.Result(), WebRequestResult::Success);
    EXPECT_EQ(second.ResponseCode(), 200);
    EXPECT_EQ(second.Text(), "recorded");
    // Only Number has changed since the answer was queued, so its headers still serve as the
    // expected value.
    EXPECT_EQ(second.ResponseHeaders(), answer.Headers);
    EXPECT_EQ(second.DownloadProgress(), 1.0f);
    EXPECT_EQ(aborted.Error(), "Request aborted");

    // Number 0 is answered after number 1: answers may come in another order than the requests
    // were sent.
    answer.Number = 0;
    answer.Result = WebRequestResult::ConnectionError;
    answer.Status = 0;
    answer.Error = "Could not connect";
    answer.Body.clear();
    due = {answer};
    _loop.Once();
    ASSERT_TRUE(firstDone->IsDone());
    EXPECT_EQ(first.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(first.Error(), "Could not connect");
    EXPECT_EQ(served.load(), 0) << "no request went out";
}

TEST_F(WebRequestAnswersTest, ARequestStillWaitingForItsAnswerFailsWhenTheDriverGoes) {
    auto driver = std::make_unique<vanta::WebRequestDriver>();
    driver->SetAnswerSource([] { return std::vector<WebRequestAnswer>{}; });
    vanta::ScopedInstall<vanta::WebRequestDriver> installed(*driver);
    WebRequest request("http://127.0.0.1:1/never");
    auto done = request.Send();
    driver->Poll();
    driver.reset();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
}

} // namespace
