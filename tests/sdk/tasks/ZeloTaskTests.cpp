/*
 * Pins down the basic behaviour of a task and the sources that complete it: when callbacks run,
 * what may be read in each status, and which errors misuse raises. A source hands out its task and
 * later settles it once; that call runs the registered callbacks itself, so an error thrown by one
 * of them comes out of the completing call. A settled task keeps its outcome whatever is tried
 * afterwards. The last two tests count references to a shared token to see when captures and
 * coroutine frames are released.
 */
#include "sdk/tasks/ZeloTasks.h"

#include "TaskTestFixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using namespace korvane::tessel::zelotasks;
using ::testing::ElementsAre;

namespace {

class ZeloTaskTest : public TaskTestFixture {};

TEST_F(ZeloTaskTest, CallbacksRunInRegistrationOrderDepthFirst) {
    ZeloTaskCompletionSource<> source;
    ZeloTaskCompletionSource<> inner;
    std::vector<std::string> calls;
    auto task = source.Task();
    task->Done([&] { calls.push_back("A"); });
    auto continuation = task->Then([&] {
        calls.push_back("f");
        // Registered before f returns `inner`, and so ahead of the handler through which the
        // continuation follows it. That is why "inner done" comes before "continuation done".
        inner.Task()->Done([&] { calls.push_back("inner done"); });
        return inner.Task();
    });
    continuation->Done([&] { calls.push_back("continuation done"); });
    task->Done([&] {
        calls.push_back("C");
        // Served at once, nested inside this callback.
        task->Done([&] { calls.push_back("nested"); });
        calls.push_back("C end");
    });
    // The continuation's outcome comes from `inner`, completed inside f's chain below.
    task->Done([&] { inner.Resolve(); });
    task->Done([&] { calls.push_back("E"); });

    source.Resolve();

    // Everything set off by inner.Resolve() finishes before the outer list moves on to "E". The
    // order is depth first, not a queue in which "E" would overtake the inner callbacks.
    EXPECT_THAT(calls, ElementsAre("A", "f", "C", "nested", "C end", "inner done", "continuation done", "E"));
    EXPECT_EQ(continuation->Status(), ZeloTaskStatus::Resolved);
}

TEST_F(ZeloTaskTest, HandlersOnCompletedTasksRunAtOnceOrNever) {
    int done = 0;
    int failed = 0;
    auto resolved = ZeloTasksUtilities::CompletedTask();
    auto rejected = ZeloTasksUtilities::GetTaskWithError(MakeError("x"));
    // Done returns the task, so Fail can be chained on the same one. The handler for the other
    // outcome is accepted but does not run.
    resolved->Done([&] { ++done; })->Fail([&](std::exception_ptr) { ++failed; });
    EXPECT_EQ(done, 1);
    rejected->Done([&] { ++done; })->Fail([&](std::exception_ptr) { ++failed; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(ZeloTaskTest, SecondCompletionRaisesStatusErrorAndKeepsState) {
    ZeloTaskCompletionSource<int> source;
    source.SetValue(4);
    // FAIL leaves just this lambda, so the remaining completion attempts are still checked after
    // one goes wrong.
    auto expectStatusError = [](auto action) {
        try {
            action();
            FAIL() << "no error";
        } catch (const vanta::InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), "Expect Task state: Pending but was: Resolved");
        }
    };
    expectStatusError([&] { source.SetValue(5); });
    expectStatusError([&] { source.SetError(MakeError("late")); });
    expectStatusError([&] { source.CancelTask(); });
    // The rejected attempts with 5, an error and a cancellation left the first value in place.
    EXPECT_EQ(source.ResultTask()->Result(), 4);
    EXPECT_EQ(source.ResultTask()->Status(), ZeloTaskStatus::Resolved);
}

TEST_F(ZeloTaskTest, ResultAndErrorAccessByStatus) {
    ZeloTaskCompletionSource<int> pending;
    EXPECT_THROW(
        {
            try {
                pending.ResultTask()->Result();
            } catch (const vanta::InvalidOperationError& e) {
                EXPECT_STREQ(e.what(), "Cannot get result in pending status");
                // Rethrown so that the enclosing EXPECT_THROW still sees it. The inner handler
                // checks the text, the outer macro that an error was raised at all.
                throw;
            }
        },
        vanta::InvalidOperationError);
    pending.ResultTask()->ThrowIfError(); // pending: nothing

    auto error = MakeError("boom");
    ZeloTaskCompletionSource<int> rejected;
    rejected.SetError(error);
    EXPECT_EQ(rejected.ResultTask()->Error(), error);
    try {
        rejected.ResultTask()->Result();
        FAIL();
    } catch (const vanta::InvalidOperationError& e) {
        // Compares addresses to prove that Result() rethrows the stored exception object and not a
        // copy. The lambda rethrows `error` to get at that object, and the reference it returns
        // stays valid because `error` keeps the object alive.
        EXPECT_EQ(
            &e, &[&]() -> const std::exception& {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& original) {
                    return original;
                }
            }());
    }
}

TEST_F(ZeloTaskTest, RejectWithoutReasonIsACancellation) {
    ZeloTaskCompletionSource<> source;
    source.SetError();
    auto error = source.Task()->Error();
    ASSERT_TRUE(IsKind<TaskRejectedException>(error));
    // It is also an OperationCanceledError, so code that handles cancellations catches a rejection
    // without a reason too.
    EXPECT_TRUE(IsKind<vanta::OperationCanceledError>(error));
    EXPECT_EQ(vanta::ErrorMessage(error), "Task rejected without reason submission");
}

TEST_F(ZeloTaskTest, DisposeRejectsOnlyPendingTasks) {
    ZeloTaskCompletionSource<> pending;
    pending.Task()->Dispose();
    auto error = pending.Task()->Error();
    try {
        // This never returns normally, so no FAIL is needed after it. An error of another type
        // would escape and fail the test.
        std::rethrow_exception(error);
    } catch (const vanta::ObjectDisposedError& e) {
        EXPECT_EQ(e.ObjectName(), "Reject Task with dispose");
    }
    auto resolved = ZeloTasksUtilities::GetCompletedTask(3);
    // On a settled task Dispose does nothing and does not throw, unlike a second SetValue or
    // SetError.
    resolved->Dispose();
    EXPECT_EQ(resolved->Status(), ZeloTaskStatus::Resolved);
}

TEST_F(ZeloTaskTest, ThrowingCallbackStopsItsListAndReachesTheCompleter) {
    ZeloTaskCompletionSource<> source;
    std::vector<int> calls;
    source.Task()->Done([&] { calls.push_back(1); });
    source.Task()->Done([&] {
        calls.push_back(2);
        throw vanta::FormatError("second");
    });
    source.Task()->Done([&] { calls.push_back(3); });
    // The error leaves through Resolve and ends the callback list, so the third callback is lost
    // and is not run later.
    EXPECT_THROW(source.Resolve(), vanta::FormatError);
    EXPECT_THAT(calls, ElementsAre(1, 2));
    // The task is resolved before its callbacks run, so a caller that catches the error must not
    // take the task for still pending.
    EXPECT_EQ(source.Task()->Status(), ZeloTaskStatus::Resolved);
}

TEST_F(ZeloTaskTest, ArgumentChecksNameTheParameter) {
    // The source is a temporary that is gone after this statement. The returned pointer keeps the
    // pending task alive for the checks below.
    auto task = ZeloTaskCompletionSource<>().Task();
    auto paramOf = [](auto action) -> std::string {
        try {
            action();
        } catch (const vanta::ArgumentNullError& e) {
            return e.ParamName();
        }
        return "no error";
    };
    EXPECT_EQ(paramOf([&] { task->Done(std::function<void()>()); }), "completeHandler");
    EXPECT_EQ(paramOf([&] { task->Fail(std::function<void(std::exception_ptr)>()); }), "errorHandler");
    // The empty function's type selects the overload, and the two differ in the name they report:
    // "onResolved" for a callback returning an untyped task and "continuationTaskCallback" for a
    // typed one.
    EXPECT_EQ(paramOf([&] { task->Then(std::function<IZeloTaskPtr<>()>()); }), "onResolved");
    EXPECT_EQ(paramOf([&] { task->Then(std::function<IZeloTaskPtr<int>()>()); }), "continuationTaskCallback");
    EXPECT_EQ(paramOf([&] { task->Catch(std::function<IZeloTaskPtr<>(std::exception_ptr)>()); }), "onCatch");
    EXPECT_EQ(paramOf([&] { ZeloTaskCompletionSource<>().SetError(nullptr); }), "ex");
    EXPECT_EQ(paramOf([&] { ZeloTasksUtilities::GetTaskWithError(nullptr); }), "ex");
}

TEST_F(ZeloTaskTest, TypedDoneReceivesTheValue) {
    ZeloTaskCompletionSource<std::string> source;
    int seen = 0;
    source.ResultTask()->Done([&](const std::string& value) { seen = static_cast<int>(value.size()); });
    source.SetValue("four");
    EXPECT_EQ(seen, 4);
}

TEST_F(ZeloTaskTest, UnsafeCompletionSourceRequiresCreate) {
    const std::string message = "UnsafeCompletionSource is not initialized. You should call "
                                "UnsafeCompletionSource.Create to construct it";
    // A default-constructed source has no task behind it. The calls tried below must raise the
    // same message, whether they read the task, complete it or just run the check.
    UnsafeCompletionSource<> empty;
    UnsafeCompletionSource<int> emptyTyped;
    auto messageOf = [](auto action) -> std::string {
        try {
            action();
        } catch (const vanta::InvalidOperationError& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(messageOf([&] { empty.Task(); }), message);
    // The initialization check comes before the null check.
    EXPECT_EQ(messageOf([&] { empty.SetError(nullptr); }), message);
    EXPECT_EQ(messageOf([&] { emptyTyped.SetValue(1); }), message);
    EXPECT_EQ(messageOf([&] { emptyTyped.CheckNonDefault(); }), message);

    auto source = UnsafeCompletionSource<int>::Create();
    // Copies share one task: the 9 set through the copy is read back through the original.
    auto copy = source;
    copy.SetValue(9);
    EXPECT_EQ(source.ResultTask()->Result(), 9);
}

TEST_F(ZeloTaskTest, CompletedTasksKeepNoCallbacks) {
    // A callback's captures are released once its task completes.
    auto token = std::make_shared<int>(0);
    ZeloTaskCompletionSource<> source;
    source.Task()->Done([token] {});
    source.Task()->Fail([token](std::exception_ptr) {});
    // One reference is held here, one by the Done callback and one by the Fail callback.
    EXPECT_EQ(token.use_count(), 3);
    source.Resolve();
    // The Fail callback did not run, but its capture must go as well, or the count would stay at
    // 2.
    EXPECT_EQ(token.use_count(), 1);
}

// The body does nothing; what matters is the parameter taken by value. Its copy lives in the
// coroutine frame until the frame is destroyed, so the token's count tells whether the frame still
// exists.
IZeloTaskPtr<> Keeping(std::shared_ptr<int> token) {
    co_return;
}

TEST_F(ZeloTaskTest, TasksWhoseValuesHoldTheNextAreFreedWithoutDeepRecursion) {
    // Each task's value is the one before it: dropping the last frees them all in turn. Deep
    // enough that freeing one inside another would overflow the stack.
    auto token = std::make_shared<int>(0);
    IZeloTaskPtr<IZeloTaskPtr<>> chain;
    for (int i = 0; i < 1000000; ++i) {
        ZeloTaskCompletionSource<IZeloTaskPtr<>> source;
        // The first pass has no chain yet and stores the coroutine's task as the innermost value.
        // Later passes store the task built just before, converted to its untyped pointer.
        source.SetValue(chain ? IZeloTaskPtr<>(chain) : Keeping(token));
        chain = source.ResultTask();
    }
    // The two holders are this test and the innermost coroutine frame, which outlives its finished
    // body for as long as its task is referenced.
    EXPECT_EQ(token.use_count(), 2);
    chain = nullptr;
    // The count falls to 1 only if the release went through all the tasks down to the innermost
    // frame.
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
