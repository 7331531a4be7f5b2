/*
 * Checks how statistics events are posted, stored and sent again later. Without offline resending,
 * an event is posted once and dropped if that fails; with it, an event goes into the stored queue
 * first and a loop posts the queue from its oldest entry, removing each only after a good answer.
 * Stored parameters become text, which is how a resent event differs from one sent directly. The
 * tests use virtual time and a scripted connection, except the last, which talks to a real local
 * server.
 */
#include "ScriptedConnection.h"
#include "ServicesFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"

#include "game/services/StatsEventSender.h"
#include "platform/net/WebRequestDriver.h"
#include "sdk/analytics/AnalyticsExceptions.h"

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using korvane::tessel::analyticssystem::ValidatedAnalyticsEvent;
using Rules = ValidatedAnalyticsEvent::Rules;
using ::testing::ElementsAre;

// The ui8 limit both bounds the number to 0 to 255 and names the field, which is sent as n/ui8.
std::shared_ptr<ValidatedAnalyticsEvent> Event(const std::string& type, int number) {
    auto event = std::make_shared<ValidatedAnalyticsEvent>(type);
    event->AddIntParameter("n", number, Rules::IntPostfixTypeLimit::ui8);
    return event;
}

class StatsEventSenderTest : public ServicesTest {
protected:
    // Reachability is overridden so that resending does not depend on the network of the machine
    // running the tests; the destructor lifts the override, which is static and would reach later
    // tests.
    StatsEventSenderTest() {
        UseSettings(R"({"stats_endpoint":"https://stats.example.com"})");
        vanta::Application::OverrideInternetReachability(
            vanta::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    ~StatsEventSenderTest() override { vanta::Application::OverrideInternetReachability(std::nullopt); }

    // Events passed to SendEvent get visits 4 from the common parameter; those given straight to
    // AddNotSendedEntry do not, so visits shows which way an event went.
    std::unique_ptr<StatsEventSender> NewSender(bool resendOfflineEvents) {
        return std::make_unique<StatsEventSender>(
            std::vector<korvane::tessel::analyticssystem::CommonEventParameter>{
                [](korvane::tessel::analyticssystem::IAnalyticsEvent& event) {
                    if (auto* validated = dynamic_cast<ValidatedAnalyticsEvent*>(&event)) {
                        validated->SetVisits(4);
                    }
                }},
            nullptr, Application.Token(), StatsEventSender::Options{Connection, resendOfflineEvents});
    }
    std::string Queue() const { return Store->GetString(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY); }
    // Reads n as text, so it works only for events that went through the stored queue: a directly
    // sent n is a JSON number, and reading it as a string would throw.
    std::vector<std::string> Numbers() const {
        std::vector<std::string> numbers;
        for (const auto& event : Connection->Events()) {
            numbers.push_back(event.at("type").get<std::string>() + event.at("n/ui8").get<std::string>());
        }
        return numbers;
    }

    std::shared_ptr<ScriptedConnection> Connection = std::make_shared<ScriptedConnection>();
    vanta::CancellationTokenSource Application;
};

TEST_F(StatsEventSenderTest, SendsEveryEventAloneAsAnOnlinePlayerAndDropsWhatFails) {
    auto sender = NewSender(false);
    // A transport failure, set before sending because the connection answers inside the call.
    Connection->Status = 0;
    auto event = Event("level_up", 3);
    sender->SendEvent(event);
    ASSERT_EQ(Connection->Requests.size(), 1u);
    const auto& request = Connection->Requests[0];
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Uri, "https://stats.example.com/event");
    EXPECT_EQ(request.ContentType, "text/plain");
    EXPECT_EQ(request.Body,
              R"([{"type":"level_up","v":"2","n/ui8":3,"user_status/pd8":"online","project":"Daxcarvella",)"
              R"("version/pd16":"1.0","env/pd32":"Unknown","visits":4}])");
    RunFor(120);
    EXPECT_EQ(Connection->Requests.size(), 1u);
    EXPECT_FALSE(Store->HasKey(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY));
    // Each event goes out once: a second send of the same object is refused by the client.
    EXPECT_THROW(sender->SendEvent(event), korvane::tessel::analyticssystem::AnalyticsException);
}

TEST_F(StatsEventSenderTest, StoresAnEventWithEveryParameterAsText) {
    auto sender = NewSender(false);
    // Stores without sending. The type suffix is kept apart from the name, so n/ui8 with 1 becomes
    // key n, postfix /ui8 and the text 1.
    sender->AddNotSendedEntry(*Event("a", 1));
    sender->AddNotSendedEntry(*Event("b", 2));
    EXPECT_EQ(Queue(), R"({"Events":[{"StatParamEntries":[{"key":"type","date":"a","postfix":""},)"
                       R"({"key":"v","date":"2","postfix":""},{"key":"n","date":"1","postfix":"/ui8"}]},)"
                       R"({"StatParamEntries":[{"key":"type","date":"b","postfix":""},)"
                       R"({"key":"v","date":"2","postfix":""},{"key":"n","date":"2","postfix":"/ui8"}]}]})");
    EXPECT_FALSE(Store->HasPendingChanges());
}

TEST_F(StatsEventSenderTest, ResendsStoredEventsOldestFirstEachRemovedOnlyOnceSent) {
    auto sender = NewSender(false);
    auto old = Event("a", 1);
    // Values unlike the current ones, so that the body checked below shows which set was sent.
    old->SetRequiredParamerters("Elsewhere", "Android", "0.9");
    sender->AddNotSendedEntry(*old);
    sender->AddNotSendedEntry(*Event("b", 2));
    Connection->Hold = true;
    auto loop = sender->TryResendEvents(Application.Token());
    RunFor(0.05);
    ASSERT_EQ(Connection->Requests.size(), 1u);
    // Both are still stored while the first is in flight: removed before its answer, it would be
    // lost if the game ended now.
    EXPECT_THAT(Queue(), ::testing::HasSubstr(R"("date":"a")"));
    EXPECT_THAT(Queue(), ::testing::HasSubstr(R"("date":"b")"));
    Connection->AnswerAll(200);
    EXPECT_THAT(Queue(), ::testing::Not(::testing::HasSubstr(R"("date":"a")")));
    RunFor(0.2);
    Connection->AnswerAll(200);
    EXPECT_FALSE(Store->HasKey(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY));
    // The stored project, version and environment give way to the current ones.
    EXPECT_EQ(
        Connection->Requests[0].Body,
        R"([{"type":"a","v":"2","n/ui8":"1","project":"Daxcarvella","version/pd16":"1.0","env/pd32":"Unknown"}])");
    EXPECT_THAT(Numbers(), ElementsAre("a1", "b2")) << "the raw events keep the stored type";
    Application.Cancel();
    EXPECT_NE(loop->Status(), korvane::tessel::zelotasks::ZeloTaskStatus::Pending);
}

TEST_F(StatsEventSenderTest, TheResendLoopWaitsForTheNetworkAndAMinuteAfterAFailure) {
    auto sender = NewSender(false);
    sender->AddNotSendedEntry(*Event("a", 1));
    vanta::Application::OverrideInternetReachability(vanta::NetworkReachability::NotReachable);
    auto loop = sender->TryResendEvents(Application.Token());
    RunFor(30);
    EXPECT_TRUE(Connection->Requests.empty());

    vanta::Application::OverrideInternetReachability(
        vanta::NetworkReachability::ReachableViaCarrierDataNetwork);
    // A server error counts as a failure just as a lost connection does, so the event stays
    // stored.
    Connection->Status = 500;
    RunFor(0.5);
    ASSERT_EQ(Connection->Requests.size(), 1u);
    // At most 59.5 seconds after the failed attempt, still inside the minute; the 1.5 below bring
    // it past 60.
    RunFor(59);
    EXPECT_EQ(Connection->Requests.size(), 1u) << "no second attempt within the minute";
    Connection->Status = 200;
    RunFor(1.5);
    EXPECT_EQ(Connection->Requests.size(), 2u);
    EXPECT_FALSE(Store->HasKey(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY));
    Application.Cancel();
}

TEST_F(StatsEventSenderTest, ADamagedQueueIsKeptAsideAndANewOneStarted) {
    Store->SetString(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY, "{\"Events\":[{");
    auto sender = NewSender(false);
    sender->AddNotSendedEntry(*Event("a", 1));
    EXPECT_THAT(Queue(),
                ::testing::StartsWith(R"({"Events":[{"StatParamEntries":[{"key":"type","date":"a")"));
    // The time at which the queue was set aside is part of the key; the virtual clock still stands
    // at 1767268800 because no frame has run.
    const auto aside = std::string(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY) + ".damaged-1767268800";
    EXPECT_EQ(Store->GetString(aside), "{\"Events\":[{");
    EXPECT_EQ(LoggedStartingWith("Error: The stored statistics events could not be read").size(), 1u);
}

TEST_F(StatsEventSenderTest, AFullQueueKeepsWhatItHasAndDropsTheNewest) {
    std::string full = R"({"Events":[)";
    for (std::size_t i = 0; i < StatsEventSender::MaxStoredEvents; ++i) {
        full += std::string(i ? "," : "") + R"({"StatParamEntries":[]})";
    }
    full += "]}";
    Store->SetString(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY, full);
    auto sender = NewSender(false);
    sender->AddNotSendedEntry(*Event("a", 1));
    // Unchanged to the last character: the new event is refused and does not push out the oldest.
    EXPECT_EQ(Queue(), full);
    EXPECT_EQ(
        LoggedStartingWith("Warning: The statistics events stored for sending are at their limit").size(),
        1u);
}

// With offline resending built in, every event is stored before it is sent, so the server gets
// each one once and in the order they happened, even across restarts.
TEST_F(StatsEventSenderTest, OfflineEventsReachTheServerLaterInOrderAndOnce) {
    {
        // The first event fails and starts the minute's wait. The second and third are only stored
        // meanwhile, since sending them would put them before the first.
        Connection->Status = 0;
        auto sender = NewSender(true);
        sender->SendEvent(Event("e", 1));
        sender->SendEvent(Event("e", 2));
        RunFor(1);
        ASSERT_EQ(Connection->Requests.size(), 1u) << "one attempt, then a minute's wait";
        sender->SendEvent(Event("e", 3));
        // The game ends here: nothing is lost with it.
    }
    Application.Cancel();
    EXPECT_THAT(Queue(), ::testing::HasSubstr(R"("date":"3")"));

    vanta::CancellationTokenSource nextStart;
    auto connection = std::make_shared<ScriptedConnection>();
    // No common parameters here, so visits on the first event can only have come from the store,
    // as the fourth event's lack of them confirms.
    auto sender = std::make_unique<StatsEventSender>(
        std::vector<korvane::tessel::analyticssystem::CommonEventParameter>{}, nullptr, nextStart.Token(),
        StatsEventSender::Options{connection, true});
    sender->SendEvent(Event("e", 4));
    RunFor(2);
    // Numbers() reads Connection, which holds the failed attempt of the first start until it is
    // replaced.
    Connection = connection;
    EXPECT_THAT(Numbers(), ElementsAre("e1", "e2", "e3", "e4"));
    EXPECT_FALSE(Store->HasKey(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY));
    // What the first start stored was complete: its visits came with it.
    EXPECT_EQ(connection->Events()[0].at("visits").get<std::string>(), "4");
    EXPECT_FALSE(connection->Events()[3].contains("visits"));
    nextStart.Cancel();
}

// A game killed right after storing its events sends them at its next start.
TEST_F(StatsEventSenderTest, EventsStoredBeforeAKillAreSentAtTheNextStart) {
    // A store on disk, because the fixture's in-memory one could not carry events from the child
    // process to this one; under Assets it is removed with the fixture.
    const auto dataDir = Assets / "data";
    std::filesystem::create_directories(dataDir);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = vanta::KeyValueStore::Open(dataDir);
        vanta::ScopedInstall<vanta::KeyValueStore> prefs(*store);
        // No answer comes, so nothing is removed from the queue before the kill. The child changes
        // its own copy; the parent's connection still answers at once.
        Connection->Hold = true;
        auto sender = NewSender(true);
        sender->SendEvent(Event("e", 1));
        sender->SendEvent(Event("e", 2));
        // SIGKILL cannot be caught, so no destructor or late write runs and only what SendEvent
        // has already stored survives.
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = vanta::KeyValueStore::Open(dataDir);
    vanta::ScopedInstall<vanta::KeyValueStore> prefs(*store);
    auto sender = NewSender(true);
    RunFor(1);
    EXPECT_THAT(Numbers(), ElementsAre("e1", "e2"));
    EXPECT_FALSE(store->HasKey(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY));
}

// Ending while a resend waits for its answer: the server may hold the event already.
TEST_F(StatsEventSenderTest, TheGamesEndWaitsForAResendInFlightSoItIsNotSentTwice) {
    vanta::WebRequestDriver driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> scopedDriver(driver);
    vanta::testing::LocalHttpServer server;
    server.Server().Post("/event", [&server](const httplib::Request&, httplib::Response& response) {
        server.HoldUntilReleased();
        response.set_content("OK", "text/plain");
    });
    // One request a connection, so the server does not wait out a kept-alive one as it stops.
    server.Server().set_keep_alive_max_count(1);
    server.Start();
    UseSettings(R"({"stats_endpoint":")" + server.Url("") + R"("})");
    // With no connection passed in, the sender posts over real HTTP to the local server, through
    // the installed driver.
    auto sender = std::make_unique<StatsEventSender>(
        std::vector<korvane::tessel::analyticssystem::CommonEventParameter>{}, nullptr, Application.Token(),
        StatsEventSender::Options{nullptr, true});
    sender->SendEvent(Event("e", 1));
    RunFor(0.5);
    // Virtual frames start the request, but its arrival takes real time, so the driver is polled
    // until the server holds it.
    vanta::testing::PollLoop loop{driver};
    ASSERT_TRUE(loop.Until([&] { return server.Held() == 1; }));

    // Destroying the sender blocks this thread until the answer comes, so another thread has to
    // release it.
    std::thread answer([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.Release();
    });
    sender.reset();
    answer.join();
    // The event was answered and removed while the sender was ending, so a next start has nothing
    // to send again.
    EXPECT_FALSE(Store->HasKey(StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY));
}

} // namespace
