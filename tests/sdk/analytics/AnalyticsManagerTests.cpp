/*
 * Follows analytics events from splitting and serialising up to their delivery over HTTP. The
 * first tests size batches and check the JSON by hand with BareEvent, which adds no parameters of
 * its own. The AnalyticsSendTest cases then build a backend against a local collector server, send
 * through it directly or through an AnalyticsManager, wait for the task and compare what the
 * collector saw. A single send reports failure by rejecting its task, while a batch resolves and
 * carries the failed events in its result. Backend() also fills the shared _config, so it has to
 * run before a manager is built from that field.
 */
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/DebugLogAnalyticsBackend.h"
#include "sdk/analytics/ZeloAnalyticsBackend.h"

#include "AnalyticsTestSupport.h"
#include "tests/support/CollectorServer.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Settings.h"
#include "sdk/analytics/AnalyticsBatchMessages.h"
#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/analytics/AnalyticsEventSerializer.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/analytics/RawAnalitycsEvent.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"

#include <gtest/gtest.h>

using namespace korvane::tessel;
using namespace korvane::tessel::analyticssystem;
using analyticstest::IsKind;
using analyticstest::RaisedMessage;
using Rules = AnalyticsValidationRules;
using zelotasks::IZeloTaskPtr;
using zelotasks::ZeloTaskStatus;

namespace {

// An event of exactly the given parameters, without "type" and "v", to size messages by hand.
class BareEvent : public IAnalyticsEvent {
public:
    explicit BareEvent(std::vector<AnalyticsEventParameter> parameters) {
        for (auto& parameter : parameters) {
            _parameters.Put(std::move(parameter));
        }
    }
    const AnalyticsEventParameters& EventParameters() const override { return _parameters; }
    // Adds nothing on purpose, so the serialised size depends on the given parameters alone.
    void SetRequiredParamerters(const std::string&, const std::string&, const std::string&) override {}
    std::string ToString() const override { return "BareEvent"; }

private:
    AnalyticsEventParameters _parameters;
};

// {"a":NN}: eight bytes for a two-digit number.
IAnalyticsEventPtr EightBytes(int number) {
    return std::make_shared<BareEvent>(std::vector<AnalyticsEventParameter>{{"a", number, ""}});
}

// Drains the batch until Next() gives nothing, and returns each message's text with its event
// count. The limit is in bytes of the whole message, brackets and commas included.
std::vector<std::pair<std::string, int>> Split(const std::vector<IAnalyticsEventPtr>& events, int limit) {
    std::vector<std::pair<std::string, int>> messages;
    AnalyticsBatchMessages batch(events, limit);
    while (auto message = batch.Next()) {
        messages.emplace_back(message->Data, message->EventCount);
    }
    return messages;
}

using Messages = std::vector<std::pair<std::string, int>>;

// Two events take 8 + 1 + 8 bytes plus two brackets, 19 in all, and a third would bring the
// message to 28. So limits 20 and 19 both give a pair and a single, while 18 leaves every event
// alone in a message of 10 bytes.
TEST(AnalyticsBatchMessagesTest, MessagesStayWithinTheLimitUnlessOneEventIsLargerAlone) {
    const std::vector<IAnalyticsEventPtr> three{EightBytes(10), EightBytes(11), EightBytes(12)};
    EXPECT_EQ(Split(three, 20), (Messages{{R"([{"a":10},{"a":11}])", 2}, {R"([{"a":12}])", 1}}));
    EXPECT_EQ(Split(three, 19), (Messages{{R"([{"a":10},{"a":11}])", 2}, {R"([{"a":12}])", 1}}))
        << "exactly full";
    EXPECT_EQ(Split(three, 18), (Messages{{R"([{"a":10}])", 1}, {R"([{"a":11}])", 1}, {R"([{"a":12}])", 1}}));
    // A single event needs 10 bytes and the limit is 5. It is sent alone all the same, since
    // otherwise it could never leave the batch.
    EXPECT_EQ(Split({EightBytes(10)}, 5), (Messages{{R"([{"a":10}])", 1}}));
    EXPECT_EQ(Split({EightBytes(10), EightBytes(11)}, 5),
              (Messages{{R"([{"a":10}])", 1}, {R"([{"a":11}])", 1}}));
    EXPECT_TRUE(Split({}, 5).empty());
}

TEST(AnalyticsEventSerializerTest, KeysJoinTheirPostfixesAndValuesKeepTheirKinds) {
    BareEvent evt({{"s", std::string("q\"\\\n\x01\xC3\xA9\xFF"), "/s"},
                   {"i", std::int32_t{-7}, "/i8"},
                   {"l", std::int64_t{9000000000}, "/i64"},
                   {"ai", std::vector<std::int32_t>{1, 2}, "/arrui8"},
                   {"al", std::vector<std::int64_t>{}, "/arri64"},
                   {"as", std::vector<std::string>{"x", "y"}, "/arrpd8"}});
    EXPECT_EQ(AnalyticsEventSerializer::SerializeEvent(evt),
              "{\"s/s\":\"q\\\"\\\\\\n\\u0001\xC3\xA9\xEF\xBF\xBD\",\"i/i8\":-7,\"l/i64\":9000000000,"
              "\"ai/arrui8\":[1,2],\"al/arri64\":[],\"as/arrpd8\":[\"x\",\"y\"]}");

    // Uniqueness is judged on the key joined with its postfix: "a/b" with no postfix and "a" with
    // "/b" are different parameters but the same JSON key.
    BareEvent clash({{"a/b", "1", ""}, {"a", "2", "/b"}});
    EXPECT_EQ(RaisedMessage<vanta::ArgumentError>([&] { AnalyticsEventSerializer::SerializeEvent(clash); }),
              "An item with the same key has already been added. Key: a/b");
    // Here both sides have a postfix and only the split differs: "a" + "/b/c" and "a/b" + "/c"
    // both give "a/b/c".
    BareEvent splitElsewhere({{"a", "1", "/b/c"}, {"a/b", "2", "/c"}});
    EXPECT_THROW(AnalyticsEventSerializer::SerializeEvent(splitElsewhere), vanta::ArgumentError);
    // Both malformed bytes are written as U+FFFD, so the keys would come out the same.
    BareEvent sameWhenWritten({{"k\xFE", "1", "/s"}, {"k\xFF", "2", "/s"}});
    EXPECT_THROW(AnalyticsEventSerializer::SerializeEvent(sameWhenWritten), vanta::ArgumentError);
    // The opposite case: "ab/c" and "a/bd" have the same length and the same letters but are
    // different keys, so both must be written.
    BareEvent sameLength({{"ab", "1", "/c"}, {"a", "2", "/bd"}});
    EXPECT_EQ(AnalyticsEventSerializer::SerializeEvent(sameLength), R"({"ab/c":"1","a/bd":"2"})");
}

TEST(AnalyticsConfigTest, ArgumentsAreCheckedInOrderAndDefaultsComeFromTheApplication) {
    struct Case {
        std::string Url, Project;
        int Limit;
        std::string Message;
    };
    // Each row leaves every later argument wrong as well, so the message shows the order of the
    // checks: project, then address, then limit.
    for (const auto& c :
         std::vector<Case>{{"", "", 0, "project can not be null or empty!"},
                           {"", "p", 0, "endpointUrl can not be null or empty!"},
                           {"http://h/event", "p", 0, "maxBatchMessageLength must be greater than 0"}}) {
        EXPECT_EQ(RaisedMessage<vanta::ArgumentError>(
                      [&] { AnalyticsConfig(c.Url, c.Project, "env", "1", false, c.Limit); }),
                  c.Message);
    }
    AnalyticsConfig defaults("http://h/event", "p", std::nullopt, std::nullopt, false, 1);
    EXPECT_EQ(defaults.Environment(), "Unknown") << "the engine runs on Linux here";
}

// Gives each test its own collector server and a backend that posts to it.
class AnalyticsSendTest : public ::testing::Test {
protected:
    // Stores the configuration in _config as well as in the backend, so that a manager built
    // afterwards shares it. Calling it again replaces _config. An empty address stands for the
    // collector's own.
    std::shared_ptr<ZeloAnalyticsBackend> Backend(bool zeroCodeIsSuccess = false, int limit = 5242880,
                                                  std::string url = {}) {
        _config =
            std::make_shared<AnalyticsConfig>(url.empty() ? Collector.Url("/event") : url, "Daxcarvella",
                                              "Android", "1.4", zeroCodeIsSuccess, limit);
        return std::make_shared<ZeloAnalyticsBackend>(_config, Collector.Connection);
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper; the test
    // that called it goes on.
    template <typename T> void Await(const IZeloTaskPtr<T>& task) { ASSERT_TRUE(Collector.Await(task)); }

    httptest::CollectorServer Collector{"/event"};
    AnalyticsConfigPtr _config;
};

TEST_F(AnalyticsSendTest, TheManagerCompletesTheEventAndItArrivesAsAOneEventArray) {
    auto backend = Backend();
    AnalyticsManager manager(_config, backend);
    // The callback gets the event by its interface, and the cast to a reference throws
    // std::bad_cast for an event of another kind. The manager runs it after the required
    // parameters, which is why user_status comes last in the body.
    manager.CommonEventParameters().push_back([](IAnalyticsEvent& evt) {
        dynamic_cast<ValidatedAnalyticsEvent&>(evt).AddStringParameter("user_status", "online",
                                                                       Rules::StringPostfixTypeLimit::Pd8);
    });
    auto evt = std::make_shared<ValidatedAnalyticsEvent>("session_start");
    evt->AddIntParameter("count_try", 3, Rules::IntPostfixTypeLimit::ui8);
    evt->AddBoolParameter("first", true);
    auto task = manager.SendEvent(evt);
    Await(task);
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved) << vanta::ErrorMessage(task->Error());
    auto seen = Collector.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Method, "POST");
    EXPECT_EQ(seen[0].Target, "/event");
    EXPECT_EQ(seen[0].Headers.find("Content-Type")->second, "text/plain");
    // The order is the event's own parameters, the required ones, then the common ones. Integers
    // go out as JSON numbers, but the version "2" and the flag "1" are strings.
    EXPECT_EQ(seen[0].Body, R"([{"type":"session_start","v":"2","count_try/ui8":3,"first/b":"1",)"
                            R"("project":"Daxcarvella","version/pd16":"1.4","env/pd32":"Android",)"
                            R"("user_status/pd8":"online"}])");
}

TEST_F(AnalyticsSendTest, FailuresRejectTheSendWrappedOrAsTheyAre) {
    // The manager wraps a server failure in its own exception and keeps the original inside, while
    // errors raised before anything is sent are passed on unwrapped.
    Collector.Answer(500, "E");
    auto backend = Backend();
    AnalyticsManager manager(_config, backend);
    auto failed = manager.SendEvent(std::make_shared<ValidatedAnalyticsEvent>("start"));
    Await(failed);
    EXPECT_TRUE(IsKind<AnalyticsFailedToSendEventException>(failed->Error()));
    EXPECT_EQ(vanta::ErrorMessage(failed->Error()),
              "Analytics backend failed to send event! Status: InternalServerError E");
    try {
        std::rethrow_exception(failed->Error());
    } catch (const AnalyticsFailedToSendEventException& error) {
        EXPECT_TRUE(IsKind<UnexpectedServerResponseException>(error.InnerException()));
    }

    // The server's text becomes part of the error message, so 100000 bytes must be cut for the
    // message to stay under 4200.
    Collector.Answer(502, std::string(100000, 'x'));
    auto huge = manager.SendEvent(std::make_shared<ValidatedAnalyticsEvent>("start"));
    Await(huge);
    EXPECT_LT(vanta::ErrorMessage(huge->Error()).size(), 4200u)
        << "a server's answer is quoted within bounds";

    // Already holding its required parameters, this event makes the manager's own attempt to add
    // them fail. The error arrives in a rejected task, not as an exception, and needs no waiting.
    auto twice = std::make_shared<ValidatedAnalyticsEvent>("start");
    twice->SetRequiredParamerters("Daxcarvella", "Android", "1.4");
    auto refused = manager.SendEvent(twice);
    EXPECT_TRUE(IsKind<AnalyticsEventParameterAlreadyExistsException>(refused->Error()));
    EXPECT_TRUE(IsKind<vanta::ArgumentNullError>(manager.SendEvent(nullptr)->Error()));
    // Only the 500 and the 502 send reached the collector; the duplicate and the null event were
    // stopped before the request.
    EXPECT_EQ(Collector.Seen().size(), 2u);
}

TEST_F(AnalyticsSendTest, StatusZeroCountsAsDeliveredOnlyWhenConfigured) {
    // Nothing listens on port 9 of the loopback: the transport fails with status 0.
    const std::string closed = "http://127.0.0.1:9/event";
    auto lenient = Backend(true, 100, closed)->RegisterEvent(std::make_shared<ValidatedAnalyticsEvent>("a"));
    Await(lenient);
    EXPECT_EQ(lenient->Status(), ZeloTaskStatus::Resolved);
    auto strict = Backend(false, 100, closed)->RegisterEvent(std::make_shared<ValidatedAnalyticsEvent>("a"));
    Await(strict);
    EXPECT_TRUE(IsKind<UnexpectedServerResponseException>(strict->Error()));
    // Tests that the message begins with this text, since what follows comes from the transport.
    EXPECT_EQ(vanta::ErrorMessage(strict->Error()).rfind("Status: 0 ", 0), 0u)
        << vanta::ErrorMessage(strict->Error());
}

TEST_F(AnalyticsSendTest, AnUnsetEndpointFailsAtOnceEvenWhenStatusZeroCounts) {
    const vanta::Settings none;
    // With empty settings installed there is no endpoint to look up. "none" is declared first so
    // that it outlives the installation.
    vanta::ScopedInstall<const vanta::Settings> installed(none);
    auto backend = Backend(true, 100, AnalyticsConstants::StatsSendEndpointProd());
    auto task = backend->RegisterEvent(std::make_shared<ValidatedAnalyticsEvent>("a"));
    EXPECT_TRUE(IsKind<UnexpectedServerResponseException>(task->Error()));
    EXPECT_NE(vanta::ErrorMessage(task->Error()).find("stats_endpoint"), std::string::npos);
    // Gives a request sent by mistake time to arrive, without which the empty list would prove
    // little.
    Collector.PumpFor(std::chrono::milliseconds(10));
    EXPECT_TRUE(Collector.Seen().empty());
    // The backend throws for a null event directly, whereas the manager turns the same mistake
    // into a rejected task.
    EXPECT_THROW(backend->RegisterEvent(nullptr), vanta::ArgumentNullError);
}

// At 19 bytes a message the five events split into two, two and one. The first pair is accepted,
// the second meets the 503, and the last event is never tried, so the failed ones are five[2] to
// five[4].
TEST_F(AnalyticsSendTest, ABatchReportsTheEventsOfTheFailedMessageAndAllAfterIt) {
    Collector.Answer(200);
    Collector.Answer(503, "busy");
    std::vector<IAnalyticsEventPtr> five;
    for (int i = 10; i < 15; ++i) {
        five.push_back(EightBytes(i));
    }
    auto task = Backend(false, 19)->RegisterEvents(five);
    Await(task);
    // A failed batch still resolves its task; the failure is found in the result, together with
    // the events to send again.
    ASSERT_EQ(task->Status(), ZeloTaskStatus::Resolved);
    const BatchSendResult& result = task->Result();
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.FailedEvents, (std::vector<IAnalyticsEventPtr>{five[2], five[3], five[4]}));
    EXPECT_EQ(vanta::ErrorMessage(result.Exception), "Status: ServiceUnavailable busy");
    auto seen = Collector.Seen();
    ASSERT_EQ(seen.size(), 2u) << "the last message is not attempted";
    EXPECT_EQ(seen[0].Body, R"([{"a":10},{"a":11}])");
    EXPECT_EQ(seen[1].Body, R"([{"a":12},{"a":13}])");
}

TEST_F(AnalyticsSendTest, ABatchThatAllArrivesIsASuccessAndAnEmptyOneSendsNothing) {
    auto backend = Backend(false, 19);
    auto empty = backend->RegisterEvents({});
    ASSERT_EQ(empty->Status(), ZeloTaskStatus::Resolved);
    EXPECT_TRUE(empty->Result().IsSuccess());

    std::vector<IAnalyticsEventPtr> events{EightBytes(10), EightBytes(11), EightBytes(12)};
    auto task = backend->RegisterEvents(events);
    Await(task);
    EXPECT_TRUE(task->Result().IsSuccess());
    EXPECT_EQ(Collector.Seen().size(), 2u);

    // An event that cannot be serialised fails everything not yet sent. It is serialised to
    // learn whether it fits the message before it, so that message fails with it.
    auto clash =
        std::make_shared<BareEvent>(std::vector<AnalyticsEventParameter>{{"a/b", "1", ""}, {"a", "2", "/b"}});
    // Events 10 and 11 go out as one message. 12 and 13 would fill the next, but looking past them
    // means serialising the clash, which throws. So 12, 13, the clash and 14 are the four
    // failures, and the collector has seen one request more than the earlier two.
    auto broken = backend->RegisterEvents(
        {EightBytes(10), EightBytes(11), EightBytes(12), EightBytes(13), clash, EightBytes(14)});
    Await(broken);
    EXPECT_EQ(broken->Result().FailedEvents.size(), 4u);
    EXPECT_TRUE(IsKind<vanta::ArgumentError>(broken->Result().Exception));
    EXPECT_EQ(Collector.Seen().size(), 3u);
}

TEST_F(AnalyticsSendTest, ABatchOutlivingItsBackendAndConnectionEndsWithItsEventsFailed) {
    // A connection of the test's own, apart from the collector's, so that dropping it here can
    // really end it.
    auto connection = std::make_shared<network::VantaHttpConnection>();
    auto backend = std::make_shared<ZeloAnalyticsBackend>(
        std::make_shared<AnalyticsConfig>(Collector.Url("/event"), "p", "Android", "1", false, 19),
        connection);
    std::vector<IAnalyticsEventPtr> events{EightBytes(10), EightBytes(11), EightBytes(12)};
    auto task = backend->RegisterEvents(events);
    // Once the backend is gone the pending batch must not rely on it. The cancellation then
    // settles the task at once, without pumping, and event 12, whose message was still to come, is
    // reported as failed too.
    backend.reset();
    connection.reset(); // cancels the request in flight
    ASSERT_EQ(task->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(task->Result().FailedEvents, events);
    EXPECT_TRUE(IsKind<vanta::OperationCanceledError>(task->Result().Exception));
}

TEST_F(AnalyticsSendTest, ACancelledRequestFailsTheSendWithTheCancellationInside) {
    auto backend = Backend();
    AnalyticsManager manager(_config, backend);
    auto task = manager.SendEvent(std::make_shared<ValidatedAnalyticsEvent>("start"));
    // Cancelling settles the task before the call returns, so its error is read without waiting.
    Collector.Connection->CancelAllRequests();
    ASSERT_TRUE(IsKind<AnalyticsFailedToSendEventException>(task->Error()));
    try {
        std::rethrow_exception(task->Error());
    } catch (const AnalyticsFailedToSendEventException& error) {
        EXPECT_TRUE(IsKind<vanta::OperationCanceledError>(error.InnerException()));
    }
}

TEST(DebugLogAnalyticsBackendTest, WritesTheEventToTheConsoleAndCompletesAtOnce) {
    std::vector<std::string> lines;
    auto subscription = vanta::ConsoleLog::LogMessageReceived() +=
        [&](const std::string& message, const std::string&, vanta::LogType) { lines.push_back(message); };
    DebugLogAnalyticsBackend backend;
    auto task = backend.RegisterEvent(std::make_shared<ValidatedAnalyticsEvent>("start"));
    // The handler writes to the local vector, so it is removed as soon as the backend has logged.
    vanta::ConsoleLog::LogMessageReceived() -= subscription;
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(lines, std::vector<std::string>{"ValidatedAnalyticsEvent type:start:;v:2:;"});
}

} // namespace
