#pragma once
// Memory for the library's own objects: tasks, coroutine frames and handler nodes. They come and
// go in bursts of the same few sizes, so blocks freed on a thread are kept (up to a bound) for the
// next objects of the same size on that thread, which costs far less than the heap. Every block
// is still a heap block of its own: a leaked object shows as a leak, and a kept block is poisoned
// under the address sanitizer, so a use after free is still caught.
#include <cstddef>

namespace korvane::tessel::zelotasks::detail {

class TaskMemory {
public:
    static void* Allocate(std::size_t size) {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass < ClassCount) {
            if (FreeBlock* block = t_kept.heads[sizeClass]) {
                Unpoison(block, BlockSize(sizeClass));
                t_kept.heads[sizeClass] = block->next;
                t_kept.bytes -= BlockSize(sizeClass);
                return block;
            }
            return ::operator new(BlockSize(sizeClass));
        }
        return ::operator new(size);
    }

    [[gnu::always_inline]] static void Free(void* block, std::size_t size) noexcept {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass < ClassCount && t_kept.bytes + BlockSize(sizeClass) <= t_kept.limit) {
            auto* freeBlock = static_cast<FreeBlock*>(block);
            freeBlock->next = t_kept.heads[sizeClass];
            t_kept.heads[sizeClass] = freeBlock;
            t_kept.bytes += BlockSize(sizeClass);
            Poison(freeBlock + 1, BlockSize(sizeClass) - sizeof(FreeBlock));
            return;
        }
        FreeSlow(block, sizeClass);
    }

private:
    static constexpr std::size_t Granule = 16;
    static constexpr std::size_t ClassCount = 64; // blocks up to 1 KiB; larger ones use the heap directly

    struct FreeBlock {
        FreeBlock* next;
    };
    // Plain data, so that it stays usable while the thread's objects are destroyed at its exit.
    // `limit` is zero until the thread first keeps a block and again once it has ended.
    struct KeptBlocks {
        FreeBlock* heads[ClassCount];
        std::size_t bytes;
        std::size_t limit;
        bool ended;
    };
    static constinit thread_local KeptBlocks t_kept;

    static constexpr std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }
    static constexpr std::size_t BlockSize(std::size_t sizeClass) { return (sizeClass + 1) * Granule; }
    static void FreeSlow(void* block, std::size_t sizeClass) noexcept;
    static void Poison(void* start, std::size_t size);
    static void Unpoison(void* start, std::size_t size);
    friend struct FlushAtThreadExit;
    static void FlushAtExit();
};

#if !defined(__SANITIZE_ADDRESS__)
inline void TaskMemory::Poison(void*, std::size_t) {}
inline void TaskMemory::Unpoison(void*, std::size_t) {}
#endif

} // namespace korvane::tessel::zelotasks::detail
