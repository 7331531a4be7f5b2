/*
 * Wraps a handler in a list node that deletes itself when fired, whether the handler runs or is
 * dropped. The dispatcher derives `run` from the constructor flags: a resolved task runs DoneNode
 * handlers, a rejected one FailNode handlers.
 */
#pragma once
// Heap registrations for user handlers given to Done and Fail.
#include "sdk/tasks/detail/IZeloTaskDecl.h"
#include "sdk/tasks/detail/TaskMemory.h"

#include <cstddef>
#include <memory>

namespace korvane::tessel::zelotasks::detail {

template <typename F> class DoneNode final : public CallbackNode {
public:
    static void* operator new(std::size_t size) { return TaskMemory::Allocate(size); }
    // The class is final, so `size` here equals the size given to Allocate.
    static void operator delete(void* block, std::size_t size) noexcept { TaskMemory::Free(block, size); }
    explicit DoneNode(F handler) : CallbackNode(true, false), _handler(std::move(handler)) {}
    void Fire(IZeloTask<void>&, bool run) override {
        // Taken before the handler runs, so a handler that throws still frees its node.
        std::unique_ptr<DoneNode> owned(this);
        if (run) {
            _handler();
        }
    }

private:
    F _handler;
};

template <typename F> class FailNode final : public CallbackNode {
public:
    static void* operator new(std::size_t size) { return TaskMemory::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { TaskMemory::Free(block, size); }
    explicit FailNode(F handler) : CallbackNode(false, true), _handler(std::move(handler)) {}
    void Fire(IZeloTask<void>& source, bool run) override {
        std::unique_ptr<FailNode> owned(this);
        if (run) {
            _handler(source.Error());
        }
    }

private:
    F _handler;
};

} // namespace korvane::tessel::zelotasks::detail
