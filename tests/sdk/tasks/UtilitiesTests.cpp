/*
 * Exercises the helpers that build tasks out of time, conditions, callbacks and other tasks.
 * Delays, polled conditions and timeouts move only when a test steps frames: the fixture advances
 * its virtual clock and then drains the queue, so no real time is spent. The combining helpers
 * settle inside the call that completes their inputs and need no frames. Where a test checks that
 * Queue.Pending() is zero, it makes sure a finished or cancelled wait left no work queued.
 */
#include "sdk/tasks/ZeloTasks.h"

#include "TaskTestFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace korvane::tessel::zelotasks;
using ::testing::ElementsAre;

namespace {

class UtilitiesTest : public TaskTestFixture {};

// Builds a new cancellation error on each call, so tests that use it check the kind of error, not
// its identity.
std::exception_ptr Canceled() {
    return std::make_exception_ptr(vanta::TaskCanceledError());
}

TEST_F(UtilitiesTest, DelayResolvesOnTheFrameThatReachesItsEnd) {
    EXPECT_EQ(ZeloTasksUtilities::Delay(0)->Status(), ZeloTaskStatus::Resolved);
    try {
        // A bad argument is thrown from the call itself and does not come back as a rejected task.
        ZeloTasksUtilities::Delay(-1);
        FAIL();
    } catch (const vanta::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Time can not be negative");
        EXPECT_EQ(e.ParamName(), "time");
    }

    auto delay = ZeloTasksUtilities::Delay(vanta::TimeSpan::FromSeconds(60));
    // RunFor advances in whole frames of about 16.7 ms and may overshoot by less than one. Time
    // here is therefore at most about 59.92 s, still short of 60, and the further 0.2 s is enough
    // to cross it.
    RunFor(vanta::TimeSpan::FromSeconds(59.9));
    EXPECT_EQ(delay->Status(), ZeloTaskStatus::Pending);
    RunFor(vanta::TimeSpan::FromSeconds(0.2));
    EXPECT_EQ(delay->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(Queue.Pending(), 0u);
}

TEST_F(UtilitiesTest, CancellingATimedTaskRejectsItAtOnceAndStopsTicking) {
    vanta::CancellationTokenSource cancel;
    auto delay = ZeloTasksUtilities::Delay(1000, cancel.Token());
    int evaluations = 0;
    auto wait = ZeloTasksUtilities::WaitWhile(
        [&] {
            ++evaluations;
            return true;
        },
        cancel.Token());
    RunFrames(1);
    // Both tasks are checked right after this call with no frame in between, so the rejection must
    // happen inside Cancel and not on the next tick.
    cancel.Cancel();
    EXPECT_TRUE(IsKind<vanta::TaskCanceledError>(delay->Error()));
    EXPECT_TRUE(IsKind<vanta::TaskCanceledError>(wait->Error()));
    RunFrames(2);
    // One evaluation came from the WaitWhile call and one from the single frame before the
    // cancellation. Had the wait kept ticking, the two later frames would have made it 4.
    EXPECT_EQ(evaluations, 2);
    EXPECT_EQ(Queue.Pending(), 0u);

    // An already cancelled token gives the shared cancelled task and starts nothing.
    EXPECT_EQ(ZeloTasksUtilities::Delay(100, cancel.Token()), ZeloTasksUtilities::CanceledTask());
    EXPECT_EQ(ZeloTasksUtilities::WaitWhile([] { return true; }, cancel.Token()),
              ZeloTasksUtilities::CanceledTask());
    EXPECT_EQ(Queue.Pending(), 0u);
}

TEST_F(UtilitiesTest, WaitWhileChecksOncePerFrameAndRejectsWithTheConditionsError) {
    // The condition is tested once inside the call, so one that is already false needs no frame at
    // all.
    EXPECT_EQ(ZeloTasksUtilities::WaitWhile([] { return false; })->Status(), ZeloTaskStatus::Resolved);
    try {
        ZeloTasksUtilities::WaitWhile(nullptr);
        FAIL();
    } catch (const vanta::ArgumentNullError& e) {
        EXPECT_STREQ(e.what(), "Condition is null");
        EXPECT_EQ(e.ParamName(), "condition");
    }
    int calls = 0;
    auto error = std::make_exception_ptr(vanta::FormatError("third"));
    auto task = ZeloTasksUtilities::WaitWhile([&] {
        // Call 1 happens inside WaitWhile, call 2 in the first frame and call 3, which throws, in
        // the second. The third frame must not call it again, so the count stays at 3.
        if (++calls == 3) {
            std::rethrow_exception(error);
        }
        return true;
    });
    RunFrames(1);
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);
    RunFrames(1);
    EXPECT_EQ(task->Error(), error);
    RunFrames(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(UtilitiesTest, WaitAllResolvesWhenEveryTaskHas) {
    // Waiting for no tasks counts as done at once.
    EXPECT_EQ(ZeloTasksUtilities::WaitAll()->Status(), ZeloTaskStatus::Resolved);
    ZeloTaskCompletionSource<> a;
    ZeloTaskCompletionSource<int> b;
    // Typed, untyped and already completed tasks can be mixed in one call.
    auto all = ZeloTasksUtilities::WaitAll(a.Task(), b.ResultTask(), ZeloTasksUtilities::CompletedTask());
    a.Resolve();
    EXPECT_EQ(all->Status(), ZeloTaskStatus::Pending);
    b.SetValue(1);
    EXPECT_EQ(all->Status(), ZeloTaskStatus::Resolved);
}

TEST_F(UtilitiesTest, WaitAllAggregatesErrorsSecondFirstThenArrivalOrder) {
    auto e1 = MakeError("e1");
    auto e2 = MakeError("e2");
    auto e3 = MakeError("e3");
    ZeloTaskCompletionSource<> a, b, c;
    auto all = ZeloTasksUtilities::WaitAll(a.Task(), b.Task(), c.Task());
    a.SetError(e1);
    b.SetError(e2);
    // Two failures do not settle the result early: WaitAll waits for the third task as well, so
    // that its error can be collected.
    EXPECT_EQ(all->Status(), ZeloTaskStatus::Pending);
    c.SetError(e3);
    try {
        all->ThrowIfError();
        FAIL();
    } catch (const vanta::AggregateError& aggregate) {
        // The errors arrived as e1, e2, e3 but are listed as e2, e1, e3. Code that reads
        // InnerErrors must not take the first entry for the earliest failure.
        EXPECT_THAT(aggregate.InnerErrors(), ElementsAre(e2, e1, e3));
    }

    // Even a lone error is wrapped in an AggregateError, so callers handle one shape for one or
    // many failures.
    auto single = ZeloTasksUtilities::WaitAll(ZeloTasksUtilities::GetTaskWithError(e1));
    try {
        single->ThrowIfError();
        FAIL();
    } catch (const vanta::AggregateError& aggregate) {
        EXPECT_THAT(aggregate.InnerErrors(), ElementsAre(e1));
    }
}

TEST_F(UtilitiesTest, WaitAllCancellationStrategies) {
    struct Case {
        CancellationStrategy strategy;
        // When false, the other task is rejected with TaskRejectedException, which counts as a
        // cancellation here and not as an ordinary failure.
        bool otherSucceeds;
        // True when the combined task should fail with a TaskCanceledError itself, false when it
        // should fail with an AggregateError.
        bool expectPlainCancel;
    };
    // Aggregate keeps the aggregate even if both tasks were cancelled. PartCancel folds to a plain
    // cancellation when one task was cancelled and the other succeeded. FullCancel folds only when
    // both were cancelled, so a success beside a cancellation still gives an aggregate.
    const Case cases[] = {
        {CancellationStrategy::Aggregate, false, false}, {CancellationStrategy::PartCancel, true, true},
        {CancellationStrategy::PartCancel, false, true}, {CancellationStrategy::FullCancel, true, false},
        {CancellationStrategy::FullCancel, false, true},
    };
    for (const auto& c : cases) {
        auto other = c.otherSucceeds ? ZeloTasksUtilities::CompletedTask()
                                     : ZeloTasksUtilities::GetTaskWithError(
                                           std::make_exception_ptr(TaskRejectedException("no reason")));
        auto all =
            ZeloTasksUtilities::WaitAll(c.strategy, ZeloTasksUtilities::GetTaskWithError(Canceled()), other);
        EXPECT_EQ(IsKind<vanta::TaskCanceledError>(all->Error()), c.expectPlainCancel)
            << static_cast<int>(c.strategy) << " " << c.otherSucceeds;
        EXPECT_EQ(IsKind<vanta::AggregateError>(all->Error()), !c.expectPlainCancel);
    }
    // A non-cancellation error is never folded.
    auto mixed = ZeloTasksUtilities::WaitAll(CancellationStrategy::PartCancel,
                                             ZeloTasksUtilities::GetTaskWithError(Canceled()),
                                             ZeloTasksUtilities::GetTaskWithError(MakeError("real")));
    EXPECT_TRUE(IsKind<vanta::AggregateError>(mixed->Error()));
}

TEST_F(UtilitiesTest, NullElementsAreRejectedWithTheirMessages) {
    // Joins the message and the parameter name so that one comparison covers both. An error that
    // is not an ArgumentError escapes and fails the test.
    auto messageOf = [](auto action) -> std::string {
        try {
            action();
        } catch (const vanta::ArgumentError& e) {
            return std::string(e.what()) + " (" + e.ParamName() + ")";
        }
        return "no error";
    };
    // The null comes second, so a check of the first element alone would miss it.
    std::vector<IZeloTaskPtr<>> withNull{ZeloTasksUtilities::CompletedTask(), nullptr};
    EXPECT_EQ(messageOf([&] { ZeloTasksUtilities::WaitAll(withNull); }),
              "One of the tasks is null (tasksCollection)");
    EXPECT_EQ(messageOf([&] { ZeloTasksUtilities::WaitAny(withNull); }), "One of tasks is null (tasks)");
    EXPECT_EQ(messageOf([&] { ZeloTasksUtilities::Sequence(withNull); }),
              "One of task element is null (tasksCollection)");
    // An empty Sequence is an error, whereas WaitAll with no tasks resolves and WaitAny with no
    // tasks stays pending.
    EXPECT_THROW(ZeloTasksUtilities::Sequence(std::vector<IZeloTaskPtr<>>{}), vanta::InvalidOperationError);
}

TEST_F(UtilitiesTest, WaitAnyTakesTheFirstToComplete) {
    ZeloTaskCompletionSource<> a, b;
    auto any = ZeloTasksUtilities::WaitAny(a.Task(), b.Task());
    b.Resolve();
    a.SetError(MakeError("late"));
    // The result is the winning task itself, not its outcome. The late rejection of `a` changes
    // nothing and raises no error in SetError.
    EXPECT_EQ(any->Result(), b.Task());

    ZeloTaskCompletionSource<> c;
    auto error = MakeError("first");
    // A failing winner rejects the combined task with its own error instead of being handed over
    // as a result.
    auto failing = ZeloTasksUtilities::WaitAny(c.Task(), ZeloTasksUtilities::GetTaskWithError(error));
    EXPECT_EQ(failing->Error(), error);

    auto none = ZeloTasksUtilities::WaitAny();
    EXPECT_EQ(none->Status(), ZeloTaskStatus::Pending);
    try {
        // Dispose would normally reject a pending task, but the one from WaitAny refuses and
        // throws.
        none->Dispose();
        FAIL();
    } catch (const vanta::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Impossible to reject WhenAnyZeloTask");
    }
}

TEST_F(UtilitiesTest, OrTimeoutFailsWhenTheTimeComesFirst) {
    struct Case {
        vanta::TimeSpan timeout;
        std::string message;
        std::string expected;
    };
    // The time is printed in seconds with a fraction only where there is one. The "Config" case
    // shows the caller's message placed before the time.
    const Case cases[] = {
        {vanta::TimeSpan::FromSeconds(1), "", "Task timeout 1 s"},
        {vanta::TimeSpan::FromSeconds(1.5), "", "Task timeout 1.5 s"},
        {vanta::TimeSpan::FromSeconds(30), "Config", "Config 30 s"},
    };
    for (const auto& c : cases) {
        ZeloTaskCompletionSource<> never;
        auto timed = ZeloTasksUtilities::OrTimeout(never.Task(), c.timeout, c.message);
        // Stops 20 ms early. The overshoot is less than one 16.7 ms frame, so the deadline is
        // still ahead, and the two frames that follow add about 33 ms and pass it.
        RunFor(c.timeout - vanta::TimeSpan::FromMilliseconds(20));
        EXPECT_EQ(timed->Status(), ZeloTaskStatus::Pending);
        RunFrames(2);
        ASSERT_TRUE(IsKind<vanta::TimeoutError>(timed->Error()));
        EXPECT_EQ(vanta::ErrorMessage(timed->Error()), c.expected);
        // The timeout rejects the wrapper alone; the task being waited for is neither cancelled
        // nor rejected.
        EXPECT_EQ(never.Task()->Status(), ZeloTaskStatus::Pending);
    }
}

TEST_F(UtilitiesTest, OrTimeoutMirrorsATaskThatFinishesFirst) {
    auto done = ZeloTasksUtilities::GetCompletedTask(3);
    // A task that is already complete is returned as it is, without a wrapper.
    EXPECT_EQ(ZeloTasksUtilities::OrTimeout(done, 1000), done);

    ZeloTaskCompletionSource<int> value;
    auto typed = ZeloTasksUtilities::OrTimeout(value.ResultTask(), 1000);
    value.SetValue(8);
    EXPECT_EQ(typed->Result(), 8);

    ZeloTaskCompletionSource<> failing;
    auto error = MakeError("own");
    auto untyped = ZeloTasksUtilities::OrTimeout(failing.Task(), 1000);
    failing.SetError(error);
    EXPECT_EQ(untyped->Error(), error);
    RunFor(vanta::TimeSpan::FromSeconds(1.1)); // the delay runs out harmlessly
}

TEST_F(UtilitiesTest, SequenceWaitsInOrder) {
    ZeloTaskCompletionSource<> a, b;
    auto single = a.Task();
    EXPECT_EQ(ZeloTasksUtilities::Sequence(single), single);

    auto error = MakeError("b failed");
    auto sequence = ZeloTasksUtilities::Sequence(a.Task(), b.Task());
    b.SetError(error);
    // The failure of `b` stays hidden while `a` is pending, because the sequence takes its tasks
    // in order. Once `a` resolves, that same error comes through.
    EXPECT_EQ(sequence->Status(), ZeloTaskStatus::Pending);
    a.Resolve();
    EXPECT_EQ(sequence->Error(), error);
}

TEST_F(UtilitiesTest, RethrowErrorLetsFailuresEscapeToTheRejecter) {
    ZeloTaskCompletionSource<> canceled;
    // With true as the second argument, a cancellation is swallowed, so CancelTask does not throw.
    ZeloTasksUtilities::RethrowError(canceled.Task(), true);
    EXPECT_NO_THROW(canceled.CancelTask());

    ZeloTaskCompletionSource<> failing;
    ZeloTasksUtilities::RethrowError(failing.Task(), true);
    auto error = MakeError("escapes");
    try {
        failing.SetError(error);
        FAIL();
    } catch (const vanta::InvalidOperationError&) {
        // The very error object given to SetError comes back out of it, not a copy.
        EXPECT_EQ(std::current_exception(), error);
    }
    // Without the second argument a cancellation is thrown too, and from this call, as the task is
    // already rejected.
    EXPECT_THROW(ZeloTasksUtilities::RethrowError(ZeloTasksUtilities::CanceledTask()),
                 vanta::TaskCanceledError);
}

TEST_F(UtilitiesTest, CallbackTaskResolvesOnceThroughItsCallback) {
    // Starts null; CallbackTask fills it with the task that the returned callback will complete.
    IZeloTaskPtr<int> task;
    auto callback = ZeloTasksUtilities::CallbackTask(task);
    callback(6);
    EXPECT_EQ(task->Result(), 6);
    // A second call tries to complete a settled task and throws, so the callback is good for one
    // use.
    EXPECT_THROW(callback(7), vanta::InvalidOperationError);

    IZeloTaskPtr<> untyped;
    auto resolve = ZeloTasksUtilities::CallbackTask(untyped);
    resolve();
    EXPECT_EQ(untyped->Status(), ZeloTaskStatus::Resolved);
}

TEST_F(UtilitiesTest, SharedCancelledTasksPerType) {
    // Compares pointers: repeated calls for one type hand out one shared task, so a caller does
    // not get a task of its own.
    EXPECT_EQ(ZeloTasksUtilities::GetCanceledTask<int>(), ZeloTasksUtilities::GetCanceledTask<int>());
    EXPECT_TRUE(
        IsKind<vanta::TaskCanceledError>(ZeloTasksUtilities::GetCanceledTask<std::string>()->Error()));
    EXPECT_TRUE(IsKind<vanta::TaskCanceledError>(ZeloTasksUtilities::CanceledTask()->Error()));
}

} // namespace
