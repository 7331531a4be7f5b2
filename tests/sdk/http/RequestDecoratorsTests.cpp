/*
 * Tests three wrappers against fakes driven by hand: a limiter that starts at most a set number of
 * requests and queues the rest, a manager that pairs responses with requests by id, and a filter
 * that passes on messages of one kind. A test registers requests, completes them through the fake
 * by index or id, and looks at the tasks straight away, with no loop to poll. This works because
 * completions and their continuations run inside the completing call. The order of registrations,
 * and thus their indexes, is part of what the limiter tests assert.
 */
#include "ScriptedManager.h"
#include "tests/support/RejectedWith.h"

#include "platform/core/Errors.h"
#include "sdk/http/IDRequestManager.h"
#include "sdk/http/RequestCountLimiter.h"
#include "sdk/http/TypedMessageFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace httptest;
using namespace korvane::tessel::network;
using korvane::tessel::testing::RejectedWith;
using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTaskStatus;

namespace {

using RequestPtr = std::shared_ptr<std::string>;
using Scripted = ScriptedManager<RequestPtr, std::string>;
using Limiter = RequestCountLimiter<RequestPtr, std::string>;

RequestPtr Req(const std::string& name) {
    return std::make_shared<std::string>(name);
}

TEST(RequestCountLimiterTest, ConstructionChecksItsArguments) {
    EXPECT_THROW(Limiter(nullptr, 1), vanta::ArgumentNullError);
    try {
        Limiter(std::make_shared<Scripted>(), 0);
        ADD_FAILURE() << "no error";
    } catch (const vanta::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "maxParallelRequests");
        EXPECT_STREQ(error.what(), "Must be more then zero");
    }
    Limiter limiter(std::make_shared<Scripted>(), 1);
    EXPECT_THROW(limiter.RegisterRequest(nullptr, {}), vanta::ArgumentNullError);
}

// With a limit of 2, A and B start at indexes 0 and 1 while C and D wait. Finishing B starts C at
// index 2, and A's failure starts D at index 3, so a rejected request must free its slot just as a
// resolved one does.
TEST(RequestCountLimiterTest, QueuedRequestsStartInArrivalOrderOneForEachThatFinishes) {
    auto scripted = std::make_shared<Scripted>();
    Limiter limiter(scripted, 2);
    auto a = limiter.RegisterRequest(Req("A"), {});
    auto b = limiter.RegisterRequest(Req("B"), {});
    auto c = limiter.RegisterRequest(Req("C"), {});
    auto d = limiter.RegisterRequest(Req("D"), {});
    ASSERT_EQ(scripted->Registrations.size(), 2u);
    // A started request's task is the decorated one.
    EXPECT_EQ(a, scripted->Registrations[0].Source.ResultTask());

    scripted->Resolve(1, "b");
    ASSERT_EQ(scripted->Registrations.size(), 3u);
    EXPECT_EQ(*scripted->Registrations[2].Request, "C");
    scripted->Reject(0, std::make_exception_ptr(vanta::InvalidOperationError("a failed")));
    ASSERT_EQ(scripted->Registrations.size(), 4u);
    EXPECT_EQ(*scripted->Registrations[3].Request, "D");

    scripted->Resolve(2, "c");
    scripted->Reject(3, std::make_exception_ptr(vanta::InvalidOperationError("d failed")));
    EXPECT_EQ(b->Result(), "b");
    EXPECT_EQ(c->Result(), "c");
    EXPECT_TRUE(RejectedWith<vanta::InvalidOperationError>(d));
    EXPECT_EQ(scripted->MaxRunning, 2);
    // Every slot is free again.
    limiter.RegisterRequest(Req("E"), {});
    limiter.RegisterRequest(Req("F"), {});
    EXPECT_EQ(scripted->Registrations.size(), 6u);
}

TEST(RequestCountLimiterTest, LimitOfOneNeverRunsTwoAtOnce) {
    auto scripted = std::make_shared<Scripted>();
    Limiter limiter(scripted, 1);
    std::vector<IZeloTaskPtr<std::string>> tasks;
    for (const char* name : {"A", "B", "C"}) {
        tasks.push_back(limiter.RegisterRequest(Req(name), {}));
    }
    // Resolving request i starts request i + 1 inside the same call, so the count is 1, 2 and 3 on
    // the successive passes.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(scripted->Registrations.size(), i + 1);
        scripted->Resolve(i, *scripted->Registrations[i].Request + "!");
    }
    EXPECT_EQ(scripted->MaxRunning, 1);
    EXPECT_EQ(tasks[2]->Result(), "C!");
}

TEST(RequestCountLimiterTest, CancellingAQueuedRequestRemovesItAndARunningOneCancelsThroughTheManager) {
    auto scripted = std::make_shared<Scripted>();
    Limiter limiter(scripted, 1);
    vanta::CancellationTokenSource queuedSource;
    vanta::CancellationTokenSource startedSource;
    limiter.RegisterRequest(Req("A"), {});
    auto queued = limiter.RegisterRequest(Req("B"), queuedSource.Token());
    auto later = limiter.RegisterRequest(Req("C"), startedSource.Token());
    queuedSource.Cancel();
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(queued));

    // The freed slot must go to C at index 1: B left the queue when its token was cancelled and
    // must not reach the manager.
    scripted->Resolve(0, "a");
    ASSERT_EQ(scripted->Registrations.size(), 2u);
    EXPECT_EQ(*scripted->Registrations[1].Request, "C");
    // C is running by now, so its token has to have been passed on to the manager, which cancels
    // the task and thereby frees the slot.
    startedSource.Cancel();
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(later));
    // The cancelled running request freed its slot.
    limiter.RegisterRequest(Req("D"), {});
    EXPECT_EQ(scripted->Registrations.size(), 3u);

    vanta::CancellationTokenSource cancelled;
    cancelled.Cancel();
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(limiter.RegisterRequest(Req("E"), cancelled.Token())));
}

TEST(RequestCountLimiterTest, CancelAllRejectsQueuedRequestsAndForwards) {
    auto scripted = std::make_shared<Scripted>();
    Limiter limiter(scripted, 1);
    vanta::CancellationTokenSource source;
    auto running = limiter.RegisterRequest(Req("A"), {});
    auto first = limiter.RegisterRequest(Req("B"), source.Token());
    auto second = limiter.RegisterRequest(Req("C"), {});
    // Cancelling A frees the only slot, so B and C must be out of the queue before the call is
    // forwarded; otherwise B would be started in A's place.
    limiter.CancelAllRequests();
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(first));
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(second));
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(running));
    EXPECT_EQ(scripted->CancelAllCalls, 1);
    EXPECT_NO_THROW(source.Cancel());
    // Nothing was started in place of the cancelled running request.
    EXPECT_EQ(scripted->Registrations.size(), 1u);
}

TEST(RequestCountLimiterTest, AManagerThatThrowsWhileStartingHoldsNoSlot) {
    auto scripted = std::make_shared<Scripted>();
    Limiter limiter(scripted, 1);
    scripted->ThrowOnRegister = true;
    // An immediate start lets the error reach the caller, and the slot must be given back, or B
    // below would only be queued and Resolve(0) would have no registration.
    EXPECT_THROW(limiter.RegisterRequest(Req("A"), {}), vanta::InvalidOperationError);
    scripted->ThrowOnRegister = false;
    limiter.RegisterRequest(Req("B"), {});
    auto queued = limiter.RegisterRequest(Req("C"), {});
    auto afterIt = limiter.RegisterRequest(Req("D"), {});
    scripted->ThrowOnRegister = true;
    // This starts C from inside Resolve, when its caller already holds a task, so the error has to
    // travel through that task rather than out of this call.
    scripted->Resolve(0, "b");
    // C could not start: its task fails and D takes the slot.
    EXPECT_TRUE(RejectedWith<vanta::InvalidOperationError>(queued));
    // ThrowOnRegister is still set, so D fails as well; that it fails at all shows that C's
    // failure did not leave it waiting in the queue.
    EXPECT_TRUE(RejectedWith<vanta::InvalidOperationError>(afterIt));
}

// A message connection with ids, answered by the test.
class ScriptedIdConnection : public IRequestResponseConnection<int, std::string, std::string> {
public:
    vanta::Event<const EventArgs&>& OnResponse() override { return _onResponse; }
    vanta::Event<const EventArgs&>& OnRequest() override { return _onRequest; }
    void SendRequest(std::string data, int requestId) override {
        Sent.emplace_back(requestId, std::move(data));
    }
    void SendResponse(std::string data, int responseId) override {}
    // Raises the response event without checking the id, which lets a test deliver unknown,
    // repeated and late answers.
    void Answer(int id, const std::string& data) { _onResponse.Invoke(EventArgs(id, data)); }

    std::vector<std::pair<int, std::string>> Sent;

private:
    vanta::Event<const EventArgs&> _onResponse;
    vanta::Event<const EventArgs&> _onRequest;
};

// Hands out the listed ids in order. Asking for one more than the list holds throws
// std::out_of_range, so the list has to cover every id that a test makes the manager draw.
class ScriptedIds : public IRequestIdGenerator<int> {
public:
    explicit ScriptedIds(std::vector<int> ids) : _ids(std::move(ids)) {}
    int GetId() override { return _ids.at(_next++); }

private:
    std::vector<int> _ids;
    std::size_t _next = 0;
};

using IdManager = IDRequestManager<int, std::string, std::string>;

// Ids 7 and 3 are answered in the opposite order, so matching by arrival would give the wrong
// texts. The unknown id 99 and the second answer to 7 must change nothing.
TEST(IDRequestManagerTest, ResolvesEachRequestWithTheResponseOfItsId) {
    auto connection = std::make_shared<ScriptedIdConnection>();
    IdManager manager(connection, std::make_shared<ScriptedIds>(std::vector<int>{7, 3}));
    auto first = manager.RegisterRequest("one", {});
    auto second = manager.RegisterRequest("two", {});
    EXPECT_EQ(connection->Sent, (std::vector<std::pair<int, std::string>>{{7, "one"}, {3, "two"}}));
    connection->Answer(3, "for two");
    connection->Answer(99, "nobody asked");
    EXPECT_EQ(second->Result(), "for two");
    EXPECT_EQ(first->Status(), ZeloTaskStatus::Pending);
    connection->Answer(7, "for one");
    connection->Answer(7, "again");
    EXPECT_EQ(first->Result(), "for one");
}

TEST(IDRequestManagerTest, ArgumentsAndRepeatedIdsAreRefused) {
    auto connection = std::make_shared<ScriptedIdConnection>();
    auto ids = std::make_shared<ScriptedIds>(std::vector<int>{1, 1});
    EXPECT_THROW(IdManager(nullptr, ids), vanta::ArgumentNullError);
    EXPECT_THROW(IdManager(connection, nullptr), vanta::ArgumentNullError);
    IdManager manager(connection, ids);
    auto first = manager.RegisterRequest("a", {});
    try {
        // The second registration draws id 1 again while the first is pending. It must fail
        // without replacing the first entry, since the answer to 1 below still belongs to the
        // first request.
        manager.RegisterRequest("b", {});
        ADD_FAILURE() << "no error";
    } catch (const IDDuplicationException& error) {
        EXPECT_STREQ(error.what(), "_idGenerator generates same id twice");
        EXPECT_TRUE(error.InnerError());
    }
    connection->Answer(1, "for a");
    EXPECT_EQ(first->Result(), "for a");
}

TEST(IDRequestManagerTest, CancellationRejectsAndLateResponsesAreIgnored) {
    auto connection = std::make_shared<ScriptedIdConnection>();
    // Request a takes 1, b takes 2, c takes 3 and d takes 1 again, which works only if cancelling
    // a released its id.
    IdManager manager(connection, std::make_shared<ScriptedIds>(std::vector<int>{1, 2, 3, 1}));
    vanta::CancellationTokenSource source;
    auto cancelled = manager.RegisterRequest("a", source.Token());
    source.Cancel();
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(cancelled));
    connection->Answer(1, "late");
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(cancelled));

    auto b = manager.RegisterRequest("b", {});
    auto c = manager.RegisterRequest("c", {});
    // A request registered by a continuation of a cancelled one stays registered.
    IZeloTaskPtr<std::string> fromContinuation;
    // The handler runs within CancelAllRequests and registers a new request in the middle of the
    // sweep. The manager therefore has to set the old requests aside before rejecting them, or d
    // would be cancelled or dropped along with them.
    b->Fail([&](std::exception_ptr) { fromContinuation = manager.RegisterRequest("d", {}); });
    manager.CancelAllRequests();
    EXPECT_TRUE(RejectedWith<RequestCanceledException>(b));
    EXPECT_TRUE(RejectedWith<RequestCanceledException>(c));
    ASSERT_TRUE(fromContinuation);
    connection->Answer(1, "for d");
    EXPECT_EQ(fromContinuation->Result(), "for d");

    vanta::CancellationTokenSource already;
    already.Cancel();
    // The four listed ids are used up, so drawing another would throw std::out_of_range; the call
    // must return a cancelled task instead.
    EXPECT_TRUE(RejectedWith<vanta::TaskCanceledError>(manager.RegisterRequest("e", already.Token())));
}

struct Message {
    virtual ~Message() = default;
    std::string Text;
};
struct Special : Message {};

class ScriptedDataConnection : public IDataConnection<std::shared_ptr<Message>, std::shared_ptr<Message>> {
public:
    // Records the message without raising the sent event, so a sent notification seen by a test
    // does not come from this fake.
    void Send(std::shared_ptr<Message> data) override { Sent.push_back(data); }
    vanta::Event<std::shared_ptr<Message>>& OnDataSent() override { return _sent; }
    vanta::Event<std::shared_ptr<Message>>& OnDataReceived() override { return _received; }
    vanta::Event<std::exception_ptr>& OnError() override { return _error; }

    std::vector<std::shared_ptr<Message>> Sent;
    vanta::Event<std::shared_ptr<Message>> _sent, _received;
    vanta::Event<std::exception_ptr> _error;
};

TEST(TypedMessageFilterTest, ForwardsOnlyMessagesOfItsKindAndPassesErrorsOn) {
    using Filter = TypedMessageFilter<Message, Special, Message, Special>;
    EXPECT_THROW(Filter(nullptr), vanta::ArgumentNullError);
    auto base = std::make_shared<ScriptedDataConnection>();
    Filter filter(base);
    std::vector<std::shared_ptr<Special>> received, sent;
    int errors = 0;
    filter.OnDataReceived() += [&](std::shared_ptr<Special> message) { received.push_back(message); };
    filter.OnDataSent() += [&](std::shared_ptr<Special> message) { sent.push_back(message); };
    filter.OnError() += [&](std::exception_ptr) { ++errors; };

    auto special = std::make_shared<Special>();
    base->_received.Invoke(std::make_shared<Message>());
    base->_received.Invoke(special);
    base->_error.Invoke(std::make_exception_ptr(vanta::InvalidOperationError("x")));
    EXPECT_EQ(received, (std::vector<std::shared_ptr<Special>>{special}));
    EXPECT_EQ(errors, 1);

    filter.Send(special);
    ASSERT_EQ(base->Sent.size(), 1u);
    EXPECT_EQ(base->Sent[0], special);
    // The fake raised nothing on Send, so the filter itself must announce what it sent.
    EXPECT_EQ(sent, (std::vector<std::shared_ptr<Special>>{special}));
    EXPECT_THROW(filter.Send(nullptr), vanta::ArgumentNullError);
}

} // namespace
