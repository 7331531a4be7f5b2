/*
 * Tests a queue that keeps posted callables and WorkItems in order until Drain runs them. Work
 * posted during a drain waits for the next one, and an error goes to the handler given to Drain
 * without stopping the work behind it. Items still waiting when the queue is destroyed get Drop in
 * place of Run.
 */
#include "platform/core/Errors.h"
#include "platform/core/WorkQueue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vanta;

TEST(WorkQueue, PostsDuringDrainWaitForNextDrain) {
    FrameWorkQueue queue;
    std::vector<int> calls;
    queue.Post([&] {
        calls.push_back(1);
        // Runs in the second drain; if the first one took it up, work that posts itself again
        // would keep a drain from ending.
        queue.Post([&] { calls.push_back(3); });
    });
    queue.Post([&] { calls.push_back(2); });
    queue.Drain();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    queue.Drain();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(WorkQueue, ErrorsGoToTheHandlerAndTheDrainContinues) {
    FrameWorkQueue queue;
    int after = 0;
    std::vector<std::string> errors;
    queue.Post([] { throw InvalidOperationError("boom"); });
    queue.Post([&] { ++after; });
    queue.Drain([&](std::exception_ptr e) { errors.push_back(ErrorMessage(e)); });
    EXPECT_EQ(after, 1);
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
}

TEST(WorkQueue, MainThreadQueueMustBeInstalled) {
    EXPECT_EQ(Installed<IWorkQueue>::Get(), nullptr);
    EXPECT_THROW(MainThread::Queue(), InvalidOperationError);
    FrameWorkQueue queue;
    ScopedInstall<IWorkQueue> scope(queue);
    EXPECT_EQ(&MainThread::Queue(), &queue);
}

namespace {
struct CountingItem final : WorkItem {
    void Run() override { ++Runs; }
    void Drop() override { ++Drops; }
    int Runs = 0;
    int Drops = 0;
};
} // namespace

TEST(WorkQueue, ItemsRunInPostOrderAndAreDroppedWhenTheQueueEndsFirst) {
    // The queue works on these very objects, so they are declared outside its block and outlive
    // its destructor, which still calls Drop.
    CountingItem ran, dropped;
    std::vector<int> calls;
    {
        FrameWorkQueue queue;
        queue.Post([&] { calls.push_back(1); });
        queue.Post(ran);
        // Notes 1 only if the item posted before it has already run.
        queue.Post([&] { calls.push_back(ran.Runs); });
        queue.Drain();
        queue.Post(dropped);
        // A callable still waiting at the end is discarded without running, so 3 does not appear
        // in calls.
        queue.Post([&] { calls.push_back(3); });
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
    EXPECT_EQ(ran.Runs, 1);
    EXPECT_EQ(ran.Drops, 0);
    EXPECT_EQ(dropped.Runs, 0);
    EXPECT_EQ(dropped.Drops, 1);
}
