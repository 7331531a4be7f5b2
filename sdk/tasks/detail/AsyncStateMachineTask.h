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
#include <type_traits>
#include <utility>

namespace korvane::tessel::zelotasks {

// An object that can tell when it is gone: LifeToken() gives a weak pointer that expires with it.
template <typename T>
concept LifeWatched = requires(const T& object) {
    { object.LifeToken() } -> std::convertible_to<std::weak_ptr<const void>>;
};

namespace detail {

// A method that does not watch who started it.
struct UnwatchedOwner {
    bool IsGone() const { return false; }
};

// A method whose first parameter is an object that can tell when it is gone (for a member
// function, the object itself).
class WatchedOwner {
public:
    template <typename Owner> explicit WatchedOwner(const Owner& owner) : _life(owner.LifeToken()) {}
    bool IsGone() const { return _life.expired(); }

private:
    std::weak_ptr<const void> _life;
};

template <typename... Args> struct OwnerWatchOf { using Type = UnwatchedOwner; };
template <typename First, typename... Rest>
requires LifeWatched<std::remove_cvref_t<First>>
struct OwnerWatchOf<First, Rest...> {
    using Type = WatchedOwner;
};

// `Method` is the promise type, the class that derives from this one.
template <typename Method, typename T, typename OwnerWatch>
class AsyncStateMachineTaskBase : public ZeloTask<T>, public AsyncMethodCore {
public:
    AsyncStateMachineTaskBase() requires std::same_as<OwnerWatch, UnwatchedOwner> : AsyncMethodCore(this) {}
    // A watched method never runs on after its owner has gone: resumed then, it finishes as
    // cancelled instead.
    template <typename Owner, typename... Args>
    requires std::same_as<OwnerWatch, WatchedOwner>
    explicit AsyncStateMachineTaskBase(Owner& owner, Args&...) : AsyncMethodCore(this), _owner(owner) {}

    std::suspend_never initial_suspend() noexcept { return {}; }
    // The frame stays until the last reference goes (see LastReferenceGone).
    auto final_suspend() noexcept {
        struct Parked {
            AsyncStateMachineTaskBase* method;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {
                // Ended in its first run: no one can have registered on the task yet, so this
                // runs no callback. A resumed method is completed by its resumer.
                if (!method->_resumed) {
                    method->CompleteStored(DispatchMode::Now);
                }
            }
            void await_resume() const noexcept {}
        };
        return Parked{this};
    }

    void unhandled_exception() {
        // A task disposed while its method was parked keeps that outcome; completing it then
        // reports the misuse.
        if (this->Status() == ZeloTaskStatus::Pending) {
            this->StoreError(std::current_exception());
        }
    }

    void ResumeHeld(bool fromDispatch) final {
        struct Release {
            RefCounted* task;
            ~Release() { task->ReleaseRef(); }
        } release{_task};
        const DispatchMode mode = fromDispatch ? DispatchMode::Tail : DispatchMode::Now;
        if (_owner.IsGone()) {
            this->Reject(std::make_exception_ptr(vanta::TaskCanceledError(
                             "The object that started this asynchronous method is gone.")),
                         mode);
            return;
        }
        _resumed = true;
        Handle().resume();
        if (Handle().done()) {
            this->CompleteStored(mode);
        }
    }

    template <typename U>
    ZeloTaskAwaiter<U, AsyncStateMachineTaskBase> await_transform(const IZeloTaskPtr<U>& task) {
        return ZeloTaskAwaiter<U, AsyncStateMachineTaskBase>(task.Get(), *this);
    }
    template <typename TOperation>
    requires std::derived_from<TOperation, vanta::AsyncOperation> AsyncOperationAwaiter<TOperation>
    await_transform(TOperation& asyncOperation) {
        return AsyncOperationAwaiter<TOperation>(asyncOperation, *this);
    }
    NextFrameAwaiter await_transform(NextFrame) { return NextFrameAwaiter(*this); }

protected:
    void LastReferenceGone() override {
        this->DestroyInTurn(*this, [this] { Handle().destroy(); });
    }
    void DestroySelf() override { Handle().destroy(); }

private:
    std::coroutine_handle<Method> Handle() {
        return std::coroutine_handle<Method>::from_promise(static_cast<Method&>(*this));
    }

    // The queue ended before the next frame: the method can never go on, so neither can what
    // waits on it.
    void Drop() final {
        this->ReleaseCallbacks();
        ReleaseHeld();
    }

    [[no_unique_address]] OwnerWatch _owner;
    // Set at the first resumption; every run after it ends inside a resumer.
    bool _resumed = false;
};

template <typename T, typename OwnerWatch>
class AsyncStateMachineTask final
    : public AsyncStateMachineTaskBase<AsyncStateMachineTask<T, OwnerWatch>, T, OwnerWatch> {
public:
    using AsyncStateMachineTaskBase<AsyncStateMachineTask, T, OwnerWatch>::AsyncStateMachineTaskBase;

    IZeloTaskPtr<T> get_return_object() { return IZeloTaskPtr<T>(this); }
    template <typename V> void return_value(V&& value) { this->StoreResult(T(std::forward<V>(value))); }
};

template <typename OwnerWatch>
class AsyncStateMachineTask<void, OwnerWatch> final
    : public AsyncStateMachineTaskBase<AsyncStateMachineTask<void, OwnerWatch>, void, OwnerWatch> {
public:
    using AsyncStateMachineTaskBase<AsyncStateMachineTask, void, OwnerWatch>::AsyncStateMachineTaskBase;

    IZeloTaskPtr<> get_return_object() { return IZeloTaskPtr<>(this); }
    void return_void() {}
};

} // namespace detail
} // namespace korvane::tessel::zelotasks

template <typename T, typename... Args>
struct std::coroutine_traits<korvane::tessel::zelotasks::IZeloTaskPtr<T>, Args...> {
    using promise_type = korvane::tessel::zelotasks::detail::AsyncStateMachineTask<
        T, typename korvane::tessel::zelotasks::detail::OwnerWatchOf<Args...>::Type>;
};
