#pragma once
// Tasks are shared through an intrusive count: the count lives in the task, so sharing a task
// never allocates and a coroutine frame can be its own task.
#include "sdk/tasks/detail/TaskMemory.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace korvane::tessel::zelotasks {

namespace detail {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    // Tasks and the coroutine frames that hold them.
    static void* operator new(std::size_t size) { return TaskMemory::Allocate(size); }
    [[gnu::always_inline]] static void operator delete(void* block, std::size_t size) noexcept {
        TaskMemory::Free(block, size);
    }

    void AddRef() const { ++_refCount; }
    void ReleaseRef() const {
        if (--_refCount == 0) {
            const_cast<RefCounted*>(this)->LastReferenceGone();
        }
    }

protected:
    virtual ~RefCounted() = default;
    // Frees the object once its count has reached zero: through DestroyInTurn, unless freeing it
    // cannot release another object.
    virtual void LastReferenceGone() = 0;
    // Frees the object: a task deletes itself, a coroutine frame destroys its frame.
    virtual void DestroySelf() = 0;

    // Destruction of a chain of objects (each holding the next) runs as a loop, not a recursion:
    // an object whose last reference goes while another is being destroyed waits its turn.
    // `destroy` frees `object` as DestroySelf would, without the virtual call.
    template <typename Destroy> static void DestroyInTurn(RefCounted& object, Destroy destroy) {
        DestructionQueue& queue = t_destruction;
        if (queue.running) {
            object._nextToDestroy = queue.waiting;
            queue.waiting = &object;
            return;
        }
        queue.running = true;
        destroy();
        if (queue.waiting) {
            DestroyWaiting();
        }
        queue.running = false;
    }

private:
    // Plain data, so reaching it costs no thread-local set-up.
    struct DestructionQueue {
        RefCounted* waiting;
        bool running;
    };
    static constinit inline thread_local DestructionQueue t_destruction{};
    static void DestroyWaiting();

    // The count while the object lives; once it has reached zero, the link in the queue of
    // objects waiting to be destroyed.
    union {
        mutable std::uint32_t _refCount = 0;
        RefCounted* _nextToDestroy;
    };
};

} // namespace detail

template <typename I> class ZeloTaskPtr {
public:
    ZeloTaskPtr() = default;
    ZeloTaskPtr(std::nullptr_t) {}
    // Takes a new reference.
    explicit ZeloTaskPtr(I* task) : _task(task) {
        if (_task) {
            _task->AddRef();
        }
    }
    ZeloTaskPtr(const ZeloTaskPtr& other) : ZeloTaskPtr(other._task) {}
    ZeloTaskPtr(ZeloTaskPtr&& other) noexcept : _task(std::exchange(other._task, nullptr)) {}
    template <typename J, typename = std::enable_if_t<std::is_convertible_v<J*, I*>>>
    ZeloTaskPtr(const ZeloTaskPtr<J>& other) : ZeloTaskPtr(static_cast<I*>(other.Get())) {}
    template <typename J, typename = std::enable_if_t<std::is_convertible_v<J*, I*>>>
    ZeloTaskPtr(ZeloTaskPtr<J>&& other) noexcept : _task(other.Detach()) {}
    ~ZeloTaskPtr() {
        if (_task) {
            _task->ReleaseRef();
        }
    }
    ZeloTaskPtr& operator=(ZeloTaskPtr other) noexcept {
        std::swap(_task, other._task);
        return *this;
    }

    // Takes over a reference that the caller already owns.
    static ZeloTaskPtr Adopt(I* task) {
        ZeloTaskPtr result;
        result._task = task;
        return result;
    }
    I* Detach() { return std::exchange(_task, nullptr); }

    I* Get() const { return _task; }
    I* operator->() const { return _task; }
    I& operator*() const { return *_task; }
    explicit operator bool() const { return _task != nullptr; }
    template <typename J> bool operator==(const ZeloTaskPtr<J>& other) const {
        if constexpr (std::is_convertible_v<J*, I*>) {
            return _task == static_cast<I*>(other.Get());
        } else {
            static_assert(std::is_convertible_v<I*, J*>, "unrelated task types");
            return static_cast<J*>(_task) == other.Get();
        }
    }
    bool operator==(std::nullptr_t) const { return _task == nullptr; }

private:
    I* _task = nullptr;
};

} // namespace korvane::tessel::zelotasks
