/*
 * Checks how coroutine methods that return tasks start, park and finish, and where their errors
 * end up. A method runs at once up to its first await of something unfinished; completing the
 * awaited thing resumes it inside that call, or inside a queue drain for frames, and its own
 * callbacks run there too. The fixture supplies the queue that the tests drain frame by frame, and
 * shared logs record the order of steps. The last part covers progress trackers and a task
 * disposed while its method is parked.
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

class AsyncMethodTest : public TaskTestFixture {};

class FakeOperation : public vanta::AsyncOperation {
public:
    using AsyncOperation::Complete;
    using AsyncOperation::SetProgress;
    int Payload = 0;
};

IZeloTaskPtr<int> Immediate(int value) {
    co_return value * 2;
}

IZeloTaskPtr<> ThrowsBeforeAwait(std::exception_ptr error) {
    std::rethrow_exception(error);
    // Not reached, but it makes the function a coroutine. Without it the throw would go straight
    // to the caller instead of into the task.
    co_return;
}

IZeloTaskPtr<int> AddAfter(IZeloTaskPtr<int> first, std::vector<std::string>& log) {
    log.push_back("start");
    int value = co_await first;
    log.push_back("resumed");
    co_return value + 1;
}

IZeloTaskPtr<> AwaitUntyped(IZeloTaskPtr<> task, std::vector<std::string>& log) {
    co_await task;
    log.push_back("after await");
}

IZeloTaskPtr<> ThrowsAfterAwait(IZeloTaskPtr<> task) {
    co_await task;
    throw vanta::FormatError("after the await");
}

TEST_F(AsyncMethodTest, MethodWithoutSuspensionReturnsACompletedTask) {
    EXPECT_EQ(Immediate(4)->Result(), 8);
    auto error = std::make_exception_ptr(vanta::FormatError("early"));
    IZeloTaskPtr<> task;
    EXPECT_NO_THROW(task = ThrowsBeforeAwait(error));
    EXPECT_EQ(task->Error(), error);
}

TEST_F(AsyncMethodTest, AwaitingACompletedTaskDoesNotSuspend) {
    std::vector<std::string> log;
    // The awaited task is already done, so the body runs to its end within this call, before the
    // caller logs.
    auto task = AddAfter(ZeloTasksUtilities::GetCompletedTask(1), log);
    log.push_back("caller");
    EXPECT_THAT(log, ElementsAre("start", "resumed", "caller"));
    EXPECT_EQ(task->Result(), 2);
}

TEST_F(AsyncMethodTest, MethodResumesInsideTheCompletingCall) {
    std::vector<std::string> log;
    ZeloTaskCompletionSource<int> source;
    auto task = AddAfter(source.ResultTask(), log);
    log.push_back("caller");
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);
    task->Done([&](int) { log.push_back("method done"); });
    // Resumes the method and runs its Done callback before returning, with 10 + 1 = 11 as the
    // result.
    source.SetValue(10);
    log.push_back("after resolve");
    EXPECT_THAT(log, ElementsAre("start", "caller", "resumed", "method done", "after resolve"));
    EXPECT_EQ(task->Result(), 11);
}

TEST_F(AsyncMethodTest, AwaitRethrowsTheSameErrorObject) {
    std::vector<std::string> log;
    ZeloTaskCompletionSource<> source;
    auto task = AwaitUntyped(source.Task(), log);
    source.CancelTask();
    EXPECT_TRUE(log.empty());
    // The same exception object is passed on, not a copy or a wrapper, so the pointers compare
    // equal.
    EXPECT_EQ(task->Error(), source.Task()->Error());
    EXPECT_TRUE(IsKind<vanta::TaskCanceledError>(task->Error()));

    ZeloTaskCompletionSource<int> typed;
    auto typedTask = AddAfter(typed.ResultTask(), log);
    auto error = std::make_exception_ptr(vanta::KeyNotFoundError());
    typed.SetError(error);
    EXPECT_EQ(typedTask->Error(), error);
}

IZeloTaskPtr<int> CountFrames(int frames) {
    int count = 0;
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        ++count;
    }
    co_return count;
}

TEST_F(AsyncMethodTest, NextFrameResumesOnTheFollowingDrain) {
    auto task = CountFrames(3);
    // Three awaits need three drains, so after two the method is still parked.
    RunFrames(2);
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);
    RunFrames(1);
    EXPECT_EQ(task->Result(), 3);
}

IZeloTaskPtr<int> WaitForDelayAndOperation(FakeOperation& operation) {
    co_await ZeloTasksUtilities::Delay(vanta::TimeSpan::FromSeconds(60));
    FakeOperation& done = co_await operation;
    vanta::AsyncOperation& base = operation;
    co_await base; // already done: nothing to give back, no suspension
    co_return done.Payload;
}

TEST_F(AsyncMethodTest, AwaitsDelaysAndEngineOperations) {
    FakeOperation operation;
    auto task = WaitForDelayAndOperation(operation);
    // One second past the 60 of the delay moves the method on to the operation, where it parks
    // again.
    RunFor(vanta::TimeSpan::FromSeconds(61));
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);
    operation.Payload = 5;
    operation.Complete();
    EXPECT_EQ(task->Result(), 5);
}

TEST_F(AsyncMethodTest, ErrorFromTheMethodsOwnCallbacksReachesTheResumer) {
    std::vector<std::string> log;
    ZeloTaskCompletionSource<int> source;
    auto task = AddAfter(source.ResultTask(), log);
    task->Done([] { throw vanta::FormatError("callback"); });
    // The callback runs within SetValue, so its exception comes out there; the task had its
    // result, 1 + 1, before that and keeps it.
    EXPECT_THROW(source.SetValue(1), vanta::FormatError);
    EXPECT_EQ(task->Result(), 2);
}

IZeloTaskPtr<int> OneFrameLater() {
    co_await NextFrame();
    co_return 1;
}

TEST_F(AsyncMethodTest, ErrorFromCallbacksOfAMethodResumedByTheQueueReachesTheDrain) {
    auto task = OneFrameLater();
    task->Done([] { throw vanta::FormatError("callback"); });
    EXPECT_THROW(Queue.Drain(), vanta::FormatError);
    EXPECT_EQ(task->Result(), 1);
}

IZeloTaskPtr<int> AddOne(IZeloTaskPtr<int> inner) {
    int value = co_await inner;
    co_return value + 1;
}

TEST_F(AsyncMethodTest, DeepAwaitChainsResumeWithoutDeepRecursion) {
    // Each method waits for the previous one; resolving the first resumes them all in turn.
    ZeloTaskCompletionSource<int> gate;
    IZeloTaskPtr<int> chain = gate.ResultTask();
    for (int i = 0; i < 10000; ++i) {
        // Runs up to its await at once and parks on the previous task, so the loop builds 10000
        // waiting methods.
        chain = AddOne(chain);
    }
    EXPECT_EQ(chain->Status(), ZeloTaskStatus::Pending);
    // If each method resumed the next from inside its own call, this could exhaust the stack. The
    // value grows by one per method, from 0 to 10000.
    gate.SetValue(0);
    EXPECT_EQ(chain->Result(), 10000);
}

IZeloTaskPtr<> ParkForever(IZeloTaskPtr<> task, std::shared_ptr<int> token) {
    co_await task;
}

TEST_F(AsyncMethodTest, ParkedFrameLivesWithTheAwaitedTask) {
    auto token = std::make_shared<int>(0);
    ZeloTaskCompletionSource<> source;
    ParkForever(source.Task(), token); // the caller drops the method's task at once
    // One count is the local, the other the copy in the parked frame, which the awaited task keeps
    // alive.
    EXPECT_EQ(token.use_count(), 2);
    source.Resolve();
    EXPECT_EQ(token.use_count(), 1);
}

class RecordingTracker : public progress::ProgressTracker<float> {
public:
    void ReportProgress(float value) override {
        Reports.push_back(value);
        ProgressTracker::ReportProgress(value);
    }
    std::vector<float> Reports;
};

TEST_F(AsyncMethodTest, WithProgressTrackerReportsEachFrameAndOneAtTheEnd) {
    auto operation = std::make_shared<FakeOperation>();
    auto tracker = std::make_shared<RecordingTracker>();
    operation->SetProgress(0.25f);
    auto task = AsyncOperationAwaiterExtensions::WithProgressTracker(operation, tracker);
    RunFrames(1);
    operation->SetProgress(0.5f);
    operation->Complete();
    RunFrames(1);
    // The first 0.25 comes at the start and the second after one frame. The 0.5 is not seen,
    // because the operation completes before the next frame and the closing report is 1.
    EXPECT_THAT(tracker->Reports, ElementsAre(0.25f, 0.25f, 1.0f));
    EXPECT_EQ(task->Result(), operation);

    auto doneTracker = std::make_shared<RecordingTracker>();
    // The operation is already complete, so one final report is made and no frame is needed. The
    // cast passes it as a plain AsyncOperation.
    auto done = AsyncOperationAwaiterExtensions::WithProgressTracker(
        std::static_pointer_cast<vanta::AsyncOperation>(operation), doneTracker);
    EXPECT_EQ(done->Status(), ZeloTaskStatus::Resolved);
    EXPECT_THAT(doneTracker->Reports, ElementsAre(1.0f));

    auto noTracker = AsyncOperationAwaiterExtensions::WithProgressTracker(operation, nullptr);
    EXPECT_TRUE(IsKind<vanta::NullReferenceError>(noTracker->Error()));
}

TEST_F(AsyncMethodTest, CompositeProgressAveragesItsSources) {
    auto a = std::make_shared<progress::ProgressTracker<float>>(0.5f);
    auto b = std::make_shared<progress::ProgressTracker<float>>(1.0f);
    std::vector<float> raised;
    progress::CompositeProgressTracker composite({a, b}, [&](float value) { raised.push_back(value); });
    EXPECT_FLOAT_EQ(composite.Progress(), 0.75f);
    a->ReportProgress(0.5f); // same average: no event
    b->ReportProgress(0.5f);
    // The average is raised once on construction, (0.5 + 1.0) / 2 = 0.75, then again when b drops
    // to 0.5 and the average becomes 0.5.
    EXPECT_THAT(raised, ElementsAre(0.75f, 0.5f));

    std::vector<float> emptyRaised;
    progress::CompositeProgressTracker empty({}, [&](float value) { emptyRaised.push_back(value); });
    // With no sources there is nothing to average; progress counts as complete and is raised at
    // once.
    EXPECT_THAT(emptyRaised, ElementsAre(1.0f));
}

TEST_F(AsyncMethodTest, AMethodDisposedWhileParkedKeepsItsOutcomeWhateverItsBodyDoesNext) {
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "body throws" : "body returns");
        std::vector<std::string> log;
        ZeloTaskCompletionSource<> source;
        auto task = throws ? ThrowsAfterAwait(source.Task()) : AwaitUntyped(source.Task(), log);
        task->Dispose();
        const std::exception_ptr disposed = task->Error();
        // Resolving still resumes the body, whose end then tries to complete a task that is
        // already disposed; the resulting error comes out of Resolve.
        EXPECT_THROW(source.Resolve(), vanta::InvalidOperationError);
        EXPECT_EQ(task->Error(), disposed);
        EXPECT_TRUE(IsKind<vanta::ObjectDisposedError>(task->Error()));
    }
}

} // namespace
