// The block cache behind tasks and coroutine frames: which freed blocks come back for which sizes.
#include "sdk/tasks/detail/TaskMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using korvane::tessel::zelotasks::detail::TaskMemory;

namespace {

TEST(TaskMemoryTest, AFreedBlockServesEverySizeOfItsClassAndNoLargerOne) {
    struct Case {
        std::size_t freed;
        std::size_t asked;
        bool reused;
    };
    const Case cases[] = {
        {40, 40, true},  {40, 33, true}, {40, 48, true},     {40, 49, false},
        {40, 32, false}, {1, 16, true},  {1024, 1024, true},
    };
    // A thread of its own starts with nothing kept, whatever the tests before it left; its kept
    // blocks go back to the heap when it ends (the sanitizer build reports them otherwise).
    std::thread fresh([&cases] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.freed << " then " << c.asked);
            void* freed = TaskMemory::Allocate(c.freed);
            std::memset(freed, 0xab, c.freed);
            TaskMemory::Free(freed, c.freed);
            void* asked = TaskMemory::Allocate(c.asked);
            // The whole size asked for is usable (the sanitizer build checks the bounds).
            std::memset(asked, 0xcd, c.asked);
            EXPECT_EQ(asked == freed, c.reused);
            TaskMemory::Free(asked, c.asked);
        }
    });
    fresh.join();
}

} // namespace
