/*
 * Checks how the task returned by Then, ThenResult, Catch or CatchResult settles, given the
 * outcome of the task before it and what the callback does. Callbacks run inside the call that
 * completes a task, or inside the chaining call when the task is already complete, so the tests
 * read the outcome straight away and run no frames. The usual order is to chain on a source's
 * pending task, complete the source, then inspect the end of the chain. The last tests cover
 * lifetime: dropped references, very long chains and released captures.
 */
#include "sdk/tasks/ZeloTasks.h"

#include "TaskTestFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace korvane::tessel::zelotasks;
using ::testing::ElementsAre;

namespace {

class ContinuationTest : public TaskTestFixture {};

std::string MessageOf(const std::exception_ptr& error) {
    return vanta::ErrorMessage(error);
}

// The callback runs inside Then because the first task is already complete. The task it returns is
// complete too, so nothing is left to wait for.
TEST_F(ContinuationTest, ThenOnResolvedTaskWithResolvedResultIsResolvedAtOnce) {
    auto continuation =
        ZeloTasksUtilities::CompletedTask()->Then([] { return ZeloTasksUtilities::CompletedTask(); });
    EXPECT_EQ(continuation->Status(), ZeloTaskStatus::Resolved);
    auto typed =
        ZeloTasksUtilities::CompletedTask()->Then([] { return ZeloTasksUtilities::GetCompletedTask(7); });
    EXPECT_EQ(typed->Result(), 7);
}

TEST_F(ContinuationTest, ErrorObjectTravelsUnchangedThroughContinuations) {
    auto error = MakeError("first");
    ZeloTaskCompletionSource<int> source;
    int called = 0;
    auto chain = source.ResultTask()
                     ->Then([&](int) {
                         ++called;
                         return ZeloTasksUtilities::GetCompletedTask(1);
                     })
                     ->Then([&](int) {
                         ++called;
                         return ZeloTasksUtilities::CompletedTask();
                     })
                     ->Then([&] { ++called; });
    // Rejecting the source skips all three callbacks, typed and untyped, and settles the whole
    // chain before this call returns.
    source.SetError(error);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(chain->Status(), ZeloTaskStatus::Rejected);
    // Comparing exception_ptr values checks for the same exception object, so a link that copied
    // or wrapped the error would fail here.
    EXPECT_EQ(chain->Error(), error);
}

TEST_F(ContinuationTest, CatchOnResolvedTaskPassesTheValueThrough) {
    int handled = 0;
    // The handler's fallback of 0 differs from the task's 5, so a handler run by mistake would
    // show in the result as well as in the count.
    auto typed = ZeloTasksUtilities::GetCompletedTask(5)->Catch([&](std::exception_ptr) {
        ++handled;
        return ZeloTasksUtilities::GetCompletedTask(0);
    });
    EXPECT_EQ(typed->Result(), 5);
    auto untyped = ZeloTasksUtilities::CompletedTask()->Catch([&](std::exception_ptr) { ++handled; });
    EXPECT_EQ(untyped->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(handled, 0);
}

TEST_F(ContinuationTest, CatchRecoversWithTheReturnedTasksValue) {
    ZeloTaskCompletionSource<int> source;
    // A second source keeps the handler's returned task pending, which separates two moments: the
    // handler runs inside source.SetError, but the result waits until recovery gets its 7.
    ZeloTaskCompletionSource<int> recovery;
    std::exception_ptr seen;
    auto result = source.ResultTask()->Catch([&](std::exception_ptr error) {
        seen = error;
        return recovery.ResultTask();
    });
    auto error = MakeError("lost");
    source.SetError(error);
    EXPECT_EQ(seen, error);
    EXPECT_EQ(result->Status(), ZeloTaskStatus::Pending);
    recovery.SetValue(7);
    EXPECT_EQ(result->Result(), 7);
}

TEST_F(ContinuationTest, ObservingCatchRunsOnceAndStaysRejectedWithTheSameError) {
    auto error = MakeError("observed");
    int handled = 0;
    // A handler that returns no task observes the error without recovering from it, unlike one
    // that returns a task. Both tasks here are already rejected, so the two handlers have run,
    // once each, before the count of 2 is checked.
    auto untyped = ZeloTasksUtilities::GetTaskWithError(error)->Catch([&](std::exception_ptr e) {
        EXPECT_EQ(e, error);
        ++handled;
    });
    auto typed =
        ZeloTasksUtilities::GetTaskWithError<int>(error)->CatchResult([&](std::exception_ptr) { ++handled; });
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(untyped->Error(), error);
    EXPECT_EQ(typed->Error(), error);
}

TEST_F(ContinuationTest, ThenResultSeesTheValueAndPassesItOn) {
    ZeloTaskCompletionSource<int> source;
    int seen = 0;
    // The handler returns nothing, yet the continuation still carries the 4 it was shown.
    auto result = source.ResultTask()->ThenResult([&](int value) { seen = value; });
    source.SetValue(4);
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(result->Result(), 4);
}

TEST_F(ContinuationTest, TypedThenChangesTheResultType) {
    ZeloTaskCompletionSource<int> source;
    auto text = source.ResultTask()->Then(
        [](int value) { return ZeloTasksUtilities::GetCompletedTask(std::to_string(value * 2)); });
    source.SetValue(21);
    EXPECT_EQ(text->Result(), "42");
}

TEST_F(ContinuationTest, CallbackFailuresRejectTheContinuation) {
    // The return type is spelled out because a bare nullptr would deduce std::nullptr_t instead of
    // a task pointer. The null task becomes a rejection of the continuation and is not thrown out
    // of Then.
    auto nullTask = ZeloTasksUtilities::CompletedTask()->Then([]() -> IZeloTaskPtr<> { return nullptr; });
    EXPECT_TRUE(IsKind<vanta::NullReferenceError>(nullTask->Error()));
    EXPECT_EQ(MessageOf(nullTask->Error()), "Continuation callback returns null task!");

    auto nullTyped = ZeloTasksUtilities::CompletedTask()->Then([]() -> IZeloTaskPtr<int> { return nullptr; });
    EXPECT_EQ(MessageOf(nullTyped->Error()), "Continuation callback returns null task!");

    // A body that only throws would deduce void, so the return type is needed to test a callback
    // that should have returned a task.
    auto throwing = ZeloTasksUtilities::CompletedTask()->Then(
        []() -> IZeloTaskPtr<> { throw vanta::FormatError("bad"); });
    EXPECT_TRUE(IsKind<vanta::FormatError>(throwing->Error()));

    // An action accepted without a check fails when it is called.
    auto empty = ZeloTasksUtilities::CompletedTask()->Then(std::function<void()>());
    EXPECT_TRUE(IsKind<vanta::NullReferenceError>(empty->Error()));
}

TEST_F(ContinuationTest, ErrorFromContinuationsOwnCallbackReachesTheFirstResolver) {
    ZeloTaskCompletionSource<> source;
    auto continuation = source.Task()->Then([] { return ZeloTasksUtilities::CompletedTask(); });
    std::vector<int> calls;
    // Then registered its handler on the source first. Resolve therefore completes the
    // continuation and runs this throwing callback before it gets to the callback that records 3.
    continuation->Done([&] { throw vanta::FormatError("in callback"); });
    continuation->Done([&] { calls.push_back(2); });
    source.Task()->Done([&] { calls.push_back(3); });
    EXPECT_THROW(source.Resolve(), vanta::FormatError);
    // The status was set before the callbacks ran, so the thrown error does not undo it.
    EXPECT_EQ(continuation->Status(), ZeloTaskStatus::Resolved);
    // The error unwinds the outer list as well.
    EXPECT_TRUE(calls.empty());
}

TEST_F(ContinuationTest, DisposedContinuationReportsTheLaterCompletion) {
    ZeloTaskCompletionSource<> source;
    auto continuation = source.Task()->Then([] { return ZeloTasksUtilities::CompletedTask(); });
    // Dispose rejects the continuation while its source is still pending. The source's later
    // Resolve then tries to complete a settled task, and the resulting error comes out of Resolve
    // itself.
    continuation->Dispose();
    EXPECT_TRUE(IsKind<vanta::ObjectDisposedError>(continuation->Error()));
    try {
        source.Resolve();
        FAIL() << "no error";
    } catch (const vanta::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Cannot perform operation in Rejected status");
    }

    ZeloTaskCompletionSource<int> typedSource;
    auto typed =
        typedSource.ResultTask()->Then([](int v) { return ZeloTasksUtilities::GetCompletedTask(v); });
    typed->Dispose();
    EXPECT_TRUE(IsKind<vanta::ObjectDisposedError>(typed->Error()));
}

// The handlers that pass the first task on read it after the user's handler ran; the sanitizer
// build shows a read of a freed task.
TEST_F(ContinuationTest, AHandlerMayDropTheLastReferenceToTheTaskItContinues) {
    for (bool completedFirst : {true, false}) {
        SCOPED_TRACE(completedFirst ? "a completed task" : "a continuation that completes later");
        ZeloTaskCompletionSource<int> source;
        // Held by `first` alone once it runs its callbacks.
        IZeloTaskPtr<int> first = completedFirst ? ZeloTasksUtilities::GetCompletedTask(7)
                                                 : source.ResultTask()->ThenResult([](int) {});
        // Registered ahead of the handler that drops the task, so this continuation must still
        // receive the 7.
        auto observed = first->CatchResult([](std::exception_ptr) {});
        int seen = 0;
        // With a completed task the handler runs inside this very call, so `first` is cleared
        // while ThenResult is still working on the task. In the other run that happens inside
        // SetValue below.
        auto passedOn = first->ThenResult([&](int value) {
            seen = value;
            first = nullptr;
        });
        source.SetValue(7);
        EXPECT_EQ(seen, 7);
        EXPECT_EQ(passedOn->Result(), 7);
        EXPECT_EQ(observed->Result(), 7);
    }
}

TEST_F(ContinuationTest, LongChainsResolveWithoutDeepRecursion) {
    constexpr int length = 10000;
    ZeloTaskCompletionSource<int> source;
    IZeloTaskPtr<int> chain = source.ResultTask();
    for (int i = 0; i < length; ++i) {
        // The variable keeps just the newest link. Each callback adds 1 to the value, so starting
        // from 0 the end of the chain holds 10000, which equals `length`.
        chain = chain->Then([](int value) { return ZeloTasksUtilities::GetCompletedTask(value + 1); });
    }
    // A pending second task at every link as well.
    ZeloTaskCompletionSource<> gate;
    IZeloTaskPtr<> untyped = gate.Task();
    for (int i = 0; i < length; ++i) {
        untyped = untyped->Then([] {});
    }
    // Completing the source runs all 10000 links. If each link nested inside the one before, the
    // stack would grow with the chain, and an overflow would end the run instead of failing an
    // expectation.
    source.SetValue(0);
    gate.Resolve();
    EXPECT_EQ(chain->Result(), length);
    EXPECT_EQ(untyped->Status(), ZeloTaskStatus::Resolved);
}

TEST_F(ContinuationTest, DroppingALongPendingChainReleasesIt) {
    auto token = std::make_shared<int>(0);
    {
        ZeloTaskCompletionSource<> source;
        IZeloTaskPtr<> chain = source.Task();
        for (int i = 0; i < 10000; ++i) {
            // Each callback captures its own copy of the token, so the count stays above 1 as long
            // as any link is alive.
            chain = chain->Then([token] {});
        }
    }
    // Leaving the block destroys the chain's end and then the never completed source. A count of 1
    // means that no pending callback survived, for instance through links that keep each other
    // alive.
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
