#include "sdk/tasks/detail/TaskMemory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace korvane::tessel::zelotasks::detail {

constinit thread_local TaskMemory::KeptBlocks TaskMemory::t_kept{};

namespace {
// Enough for a thousand nested methods awaiting each other, small against what a game holds.
constexpr std::size_t MaxKeptBytes = 256 * 1024;
} // namespace

#if defined(__SANITIZE_ADDRESS__)
void TaskMemory::Poison(void* start, std::size_t size) {
    ASAN_POISON_MEMORY_REGION(start, size);
}
void TaskMemory::Unpoison(void* start, std::size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(start, size);
}
#endif

// Hands the kept blocks back to the heap when the thread ends; later frees go there directly.
struct FlushAtThreadExit {
    ~FlushAtThreadExit() { TaskMemory::FlushAtExit(); }
};

void TaskMemory::FlushAtExit() {
    for (std::size_t sizeClass = 0; sizeClass < ClassCount; ++sizeClass) {
        while (FreeBlock* block = t_kept.heads[sizeClass]) {
            Unpoison(block, BlockSize(sizeClass));
            t_kept.heads[sizeClass] = block->next;
            ::operator delete(block);
        }
    }
    t_kept.bytes = 0;
    t_kept.limit = 0;
    t_kept.ended = true;
}

void TaskMemory::FreeSlow(void* block, std::size_t sizeClass) noexcept {
    if (sizeClass < ClassCount && t_kept.limit == 0 && !t_kept.ended) {
        // The thread's first kept block: from now on the thread hands them back when it ends.
        thread_local FlushAtThreadExit flush;
        t_kept.limit = MaxKeptBytes;
        Free(block, BlockSize(sizeClass));
        return;
    }
    ::operator delete(block);
}

} // namespace korvane::tessel::zelotasks::detail
