#pragma once
// An async method's promise is its task: the coroutine frame and the task are one allocation,
// freed when the last reference goes. The body starts synchronously; an error escaping it
// rejects the task with that same error object.
#include "platform/core/AsyncOperation.h"
#include "sdk/tasks/AsyncOperationAwaiter.h"
#include "sdk/tasks/NextFrame.h"
#include "sdk/tasks/ZeloTaskAwaiter.h"
#include "sdk/tasks/detail/AsyncMethodCore.h"
#include "sdk/tasks/detail/IZeloTaskDecl.h"
#include "sdk/tasks/detail/NextFrameAwaiter.h"
#include "sdk/tasks/detail/ZeloTask.h"

#include <concepts>
#include <coroutine>
#include <exception>

namespace korvane::tessel::zelotasks::detail {

template <typename T> class AsyncStateMachineTaskBase : public ZeloTask<T>, public AsyncMethodCore {
public:
    AsyncStateMachineTaskBase() : AsyncMethodCore(this) {}

    std::suspend_never initial_suspend() noexcept { return {}; }
    // The frame stays until the last reference goes (see DestroySelf).
    std::suspend_always final_suspend() noexcept { return {}; }

    void unhandled_exception() {
        // Completed already: the error came from this task's own callbacks while it completed,
        // and goes on to whoever resumed the method.
        if (this->Status() != ZeloTaskStatus::Pending) {
            throw;
        }
        this->Reject(std::current_exception(), CompletionMode());
    }

    template <typename U> ZeloTaskAwaiter<U> await_transform(IZeloTaskPtr<U> task) {
        return ZeloTaskAwaiter<U>(std::move(task), *this);
    }
    template <typename TOperation>
    requires std::derived_from<TOperation, vanta::AsyncOperation> AsyncOperationAwaiter<TOperation>
    await_transform(TOperation& asyncOperation) {
        return AsyncOperationAwaiter<TOperation>(asyncOperation, *this);
    }
    NextFrameAwaiter await_transform(NextFrame) { return NextFrameAwaiter(*this); }

protected:
    void DestroySelf() override { _handle.destroy(); }
};

template <typename T> class AsyncStateMachineTask final : public AsyncStateMachineTaskBase<T> {
public:
    IZeloTaskPtr<T> get_return_object() {
        this->_handle = std::coroutine_handle<AsyncStateMachineTask>::from_promise(*this);
        return IZeloTaskPtr<T>(this);
    }
    template <typename V> void return_value(V&& value) {
        this->SetValue(T(std::forward<V>(value)), this->CompletionMode());
    }
};

template <> class AsyncStateMachineTask<void> final : public AsyncStateMachineTaskBase<void> {
public:
    IZeloTaskPtr<> get_return_object() {
        _handle = std::coroutine_handle<AsyncStateMachineTask>::from_promise(*this);
        return IZeloTaskPtr<>(this);
    }
    void return_void() { Resolve(CompletionMode()); }
};

} // namespace korvane::tessel::zelotasks::detail

template <typename T, typename... Args>
struct std::coroutine_traits<korvane::tessel::zelotasks::IZeloTaskPtr<T>, Args...> {
    using promise_type = korvane::tessel::zelotasks::detail::AsyncStateMachineTask<T>;
};
