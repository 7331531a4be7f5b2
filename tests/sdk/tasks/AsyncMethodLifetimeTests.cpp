// How long a parked async method lives, what it may touch when resumed, and when its callbacks
// run relative to its locals.
#include "sdk/tasks/ZeloTasks.h"

#include "TaskTestFixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using namespace korvane::tessel::zelotasks;
using ::testing::ElementsAre;

namespace {

class AsyncMethodLifetimeTest : public TaskTestFixture {};

class FakeOperation : public vanta::AsyncOperation {
public:
    using AsyncOperation::Complete;
};

// The three ways a parked method is resumed.
enum class Resumer { Task, NextFrame, Operation };
const Resumer AllResumers[] = {Resumer::Task, Resumer::NextFrame, Resumer::Operation};
const char* Name(Resumer resumer) {
    switch (resumer) {
    case Resumer::Task:
        return "task";
    case Resumer::NextFrame:
        return "next frame";
    default:
        return "engine operation";
    }
}

struct Parking {
    ZeloTaskCompletionSource<> Source;
    FakeOperation Operation;
};

struct LoggedLocal {
    std::vector<std::string>& Log;
    ~LoggedLocal() { Log.push_back("locals gone"); }
};

// Stands for a scene component: it says when it is gone through its life token.
class Owner {
public:
    std::weak_ptr<const void> LifeToken() const { return _life; }

    // Awaits directly, so that the resumer is the one under test, then touches the owner.
    IZeloTaskPtr<> ParkThenTouch(Resumer resumer, Parking& parking, std::vector<std::string>& log) {
        // Lives in the coroutine frame across the await, so it reports when the frame's locals are
        // destroyed; the log is held by reference and has to outlive it.
        LoggedLocal local{log};
        switch (resumer) {
        case Resumer::Task:
            co_await parking.Source.Task();
            break;
        case Resumer::NextFrame:
            co_await NextFrame();
            break;
        case Resumer::Operation:
            co_await parking.Operation;
            break;
        }
        log.push_back("ran on");
        // Writes to the object itself, so running on after the owner is gone would touch freed
        // memory.
        ++_touched;
    }

private:
    // The sole strong reference, so the weak tokens handed out expire when the owner is destroyed.
    // The value of the int has no meaning.
    std::shared_ptr<const void> _life = std::make_shared<int>(0);
    int _touched = 0;
};

TEST_F(AsyncMethodLifetimeTest, LocalsAreGoneBeforeTheCallbacksRunWhateverResumedTheMethod) {
    for (Resumer resumer : AllResumers) {
        SCOPED_TRACE(Name(resumer));
        Parking parking;
        std::vector<std::string> log;
        Owner owner;
        auto task = owner.ParkThenTouch(resumer, parking, log);
        task->Done([&] { log.push_back("callback"); });
        // All three resumers are fired for each case; just the one the method is parked on
        // matters, and the others find nothing waiting.
        parking.Source.Resolve();
        RunFrames(1);
        parking.Operation.Complete();
        EXPECT_THAT(log, ElementsAre("ran on", "locals gone", "callback"));
    }
}

TEST_F(AsyncMethodLifetimeTest, AMethodOfAnObjectThatIsGoneFinishesAsCancelledInsteadOfRunningOn) {
    for (Resumer resumer : AllResumers) {
        SCOPED_TRACE(Name(resumer));
        Parking parking;
        std::vector<std::string> log;
        auto owner = std::make_unique<Owner>();
        auto task = owner->ParkThenTouch(resumer, parking, log);
        // Destroys the owner while its method is parked; the resumer that fires next has to end
        // the task as cancelled instead of entering the body.
        owner.reset();
        parking.Source.Resolve();
        RunFrames(1);
        parking.Operation.Complete();
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(IsKind<vanta::TaskCanceledError>(task->Error()));
    }
}

// `alive` lives in the frame: its count tells whether the frame still exists.
IZeloTaskPtr<> ParkOn(IZeloTaskPtr<> task, std::shared_ptr<int> alive) {
    // The parameter is taken by value, so the frame holds its own reference until it is destroyed.
    co_await task;
}
IZeloTaskPtr<> ParkOnNextFrame(std::shared_ptr<int> alive) {
    co_await NextFrame();
}

// What the end of a block takes away: the queue, a token's source, a completion source.
struct Ending {
    vanta::FrameWorkQueue Queue;
    vanta::ScopedInstall<vanta::IWorkQueue> QueueScope{Queue};
    vanta::CancellationTokenSource TokenSource;
    ZeloTaskCompletionSource<> TaskSource;
};

TEST_F(AsyncMethodLifetimeTest, AMethodParkedOnWhatCanNoLongerCompleteIsFreed) {
    struct Case {
        const char* name;
        // Parks a method and drops its task, so nothing in the test keeps the frame but what the
        // method waits on.
        std::function<void(std::shared_ptr<int>, Ending&)> park;
    };
    const Case cases[] = {
        {"delay when the queue ends",
         [](auto alive, auto&) {
             ParkOn(ZeloTasksUtilities::Delay(vanta::TimeSpan::FromSeconds(60)), alive);
         }},
        {"delay under a token whose source has gone",
         [](auto alive, Ending& ending) {
             // TokenSource is declared after the queue and so is destroyed first: the delay is
             // dropped while its token's source no longer exists.
             ParkOn(ZeloTasksUtilities::Delay(vanta::TimeSpan::FromSeconds(60), ending.TokenSource.Token()),
                    alive);
         }},
        {"condition wait when the queue ends",
         [](auto alive, auto&) { ParkOn(ZeloTasksUtilities::WaitWhile([] { return true; }), alive); }},
        {"next frame when the queue ends", [](auto alive, auto&) { ParkOnNextFrame(alive); }},
        {"a method waiting on one parked on the next frame",
         [](auto alive, auto&) { ParkOn(ParkOnNextFrame(alive), alive); }},
        {"completion source dropped uncompleted, copies included",
         [](auto alive, Ending& ending) {
             // The copy dies when the lambda returns, yet the method stays parked, because copies
             // share one task and ending still holds it.
             ZeloTaskCompletionSource<> copy = ending.TaskSource;
             ParkOn(copy.Task(), alive);
         }},
        {"a continuation of a task whose source was dropped",
         [](auto alive, Ending& ending) { ParkOn(ending.TaskSource.Task()->Then([] {}), alive); }},
        {"a catch of a continuation of such a task",
         [](auto alive, Ending& ending) {
             // Catch waits on Then, which waits on the source, so the release has to travel
             // through two derived tasks.
             ParkOn(ending.TaskSource.Task()->Then([] {})->Catch([](std::exception_ptr) {}), alive);
         }},
        {"a wait for all of such tasks",
         [](auto alive, Ending& ending) {
             ParkOn(
                 ZeloTasksUtilities::WaitAll({ending.TaskSource.Task(), ZeloTasksUtilities::CompletedTask()}),
                 alive);
         }},
        {"a wait for any of such tasks",
         [](auto alive, Ending& ending) {
             ParkOn(ZeloTasksUtilities::WaitAny({ending.TaskSource.Task()}), alive);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alive = std::make_shared<int>(0);
        {
            Ending ending;
            c.park(alive, ending);
            // Guards against a false pass: if the method had finished at once, the count would be
            // one already.
            EXPECT_GT(alive.use_count(), 1);
        }
        // Ending has gone, and with it what could have resumed the method, so the frame and the
        // reference in it must be freed. Where two methods are chained, both frames have to go for
        // the count to reach one.
        EXPECT_EQ(alive.use_count(), 1);
    }
}

} // namespace
