#pragma once
// An async method's promise is its task: the coroutine frame and the task are one allocation,
// freed when the last reference goes. The body starts synchronously; an error escaping it
// rejects the task with that same error object. The task completes only once the frame has
// reached its end, so the method's locals are gone before any of its callbacks runs, whatever
// resumed it.
#include "platform/core/AsyncOperation.h"
#include "platform/core/Errors.h"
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
#include <memory>
#include <utility>

namespace korvane::tessel::zelotasks {

// An object that can tell when it is gone: LifeToken() gives a weak pointer that expires with it.
template <typename T>
concept LifeWatched = requires(const T& object) {
    { object.LifeToken() } -> std::convertible_to<std::weak_ptr<const void>>;
};

namespace detail {

template <typename T> class AsyncStateMachineTaskBase : public ZeloTask<T>, public AsyncMethodCore {
public:
    AsyncStateMachineTaskBase() : AsyncMethodCore(this) {}
    // A method whose first parameter is an object that can tell when it is gone (for a member
    // function, the object itself) never runs on after that object has gone: resumed then, it
    // finishes as cancelled instead.
    template <typename Owner, typename... Args>
    requires LifeWatched<Owner>
    explicit AsyncStateMachineTaskBase(Owner& owner, Args&...)
        : AsyncMethodCore(this), _ownerLife(owner.LifeToken()), _watchesOwner(true) {}

    std::suspend_never initial_suspend() noexcept { return {}; }
    // The frame stays until the last reference goes (see DestroySelf).
    auto final_suspend() noexcept {
        struct Parked {
            AsyncStateMachineTaskBase* method;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {
                // Ended in its first run: no one can have registered on the task yet, so this
                // runs no callback. A resumed method is completed by its resumer.
                if (!method->_resuming) {
                    method->Complete(DispatchMode::Now);
                }
            }
            void await_resume() const noexcept {}
        };
        return Parked{this};
    }

    void unhandled_exception() { _escaped = std::current_exception(); }

    void ResumeHeld(bool fromDispatch) final {
        struct Release {
            RefCounted* task;
            ~Release() { task->ReleaseRef(); }
        } release{_task};
        const DispatchMode mode = fromDispatch ? DispatchMode::Tail : DispatchMode::Now;
        if (_watchesOwner && _ownerLife.expired()) {
            this->Reject(std::make_exception_ptr(vanta::TaskCanceledError(
                             "The object that started this asynchronous method is gone.")),
                         mode);
            return;
        }
        _resuming = true;
        _handle.resume();
        _resuming = false;
        if (_handle.done()) {
            Complete(mode);
        }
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

private:
    // The queue ended before the next frame: the method can never go on, so neither can what
    // waits on it.
    void Drop() final {
        this->ReleaseCallbacks();
        ReleaseHeld();
    }

    void Complete(DispatchMode mode) {
        if (_escaped) {
            this->Reject(std::exchange(_escaped, nullptr), mode);
        } else {
            this->ResolveStored(mode);
        }
    }

    std::exception_ptr _escaped;
    std::weak_ptr<const void> _ownerLife;
    bool _watchesOwner = false;
    bool _resuming = false;
};

template <typename T> class AsyncStateMachineTask final : public AsyncStateMachineTaskBase<T> {
public:
    using AsyncStateMachineTaskBase<T>::AsyncStateMachineTaskBase;

    IZeloTaskPtr<T> get_return_object() {
        this->_handle = std::coroutine_handle<AsyncStateMachineTask>::from_promise(*this);
        return IZeloTaskPtr<T>(this);
    }
    template <typename V> void return_value(V&& value) { this->StoreResult(T(std::forward<V>(value))); }
};

template <> class AsyncStateMachineTask<void> final : public AsyncStateMachineTaskBase<void> {
public:
    using AsyncStateMachineTaskBase<void>::AsyncStateMachineTaskBase;

    IZeloTaskPtr<> get_return_object() {
        _handle = std::coroutine_handle<AsyncStateMachineTask>::from_promise(*this);
        return IZeloTaskPtr<>(this);
    }
    void return_void() {}
};

} // namespace detail
} // namespace korvane::tessel::zelotasks

template <typename T, typename... Args>
struct std::coroutine_traits<korvane::tessel::zelotasks::IZeloTaskPtr<T>, Args...> {
    using promise_type = korvane::tessel::zelotasks::detail::AsyncStateMachineTask<T>;
};
