#pragma once
// The task interfaces, declared; IZeloTask.h adds their template members. The interfaces hold
// the completion state themselves, so reading a status, an error or a result and registering a
// callback are plain member accesses, not virtual calls.
#include "platform/core/Errors.h"
#include "sdk/tasks/ZeloTaskPtr.h"
#include "sdk/tasks/ZeloTaskStatus.h"
#include "sdk/tasks/detail/CallbackNode.h"
#include "sdk/tasks/detail/TaskStatusErrors.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace korvane::tessel::zelotasks {

template <typename T = void> using IZeloTaskPtr = ZeloTaskPtr<IZeloTask<T>>;

namespace detail {

struct TaskAccess;
class CallbackDispatcher;
template <typename Interface> class BasicZeloTask;

template <typename R> struct TaskPtrTraits { static constexpr bool IsTask = false; };
template <typename T> struct TaskPtrTraits<ZeloTaskPtr<IZeloTask<T>>> {
    static constexpr bool IsTask = true;
    using Result = T;
};

// Handlers that can be empty (std::function, function pointers) are checked; lambdas never are.
template <typename F> constexpr bool CanBeEmpty = std::is_constructible_v<bool, const F&>;

template <typename F> void CheckNotNull(const F& callback, const char* paramName) {
    if constexpr (CanBeEmpty<F>) {
        if (!static_cast<bool>(callback)) {
            throw vanta::ArgumentNullError(paramName);
        }
    }
}

// Calls a handler that was accepted without a check: an empty one fails as a null reference.
template <typename F, typename... Args> decltype(auto) InvokeHandler(F& callback, Args&&... args) {
    if constexpr (CanBeEmpty<F>) {
        if (!static_cast<bool>(callback)) {
            throw vanta::NullReferenceError();
        }
    }
    return callback(std::forward<Args>(args)...);
}

template <typename T> class ZeloTask;

template <typename TResult, typename Callback>
IZeloTaskPtr<TResult> MakeContinuation(IZeloTask<void>& first, bool fromCatch, Callback&& callback);

} // namespace detail

template <> class IZeloTask<void> : public detail::RefCounted {
public:
    ZeloTaskStatus Status() const { return _status; }
    // The captured error when Rejected; empty otherwise.
    std::exception_ptr Error() const { return _error; }

    // completeHandler: () -> void. Runs at once on a resolved task, never on a rejected one.
    template <typename F> IZeloTaskPtr<> Done(F&& completeHandler);
    // errorHandler: (std::exception_ptr) -> void. Runs at once on a rejected task, never on a resolved one.
    template <typename F> IZeloTaskPtr<> Fail(F&& errorHandler);
    // onResolved: () -> IZeloTaskPtr<>, () -> IZeloTaskPtr<R> or () -> void.
    template <typename F> auto Then(F&& onResolved);
    // onCatch: (std::exception_ptr) -> IZeloTaskPtr<>, or -> void (an observer: the result stays rejected).
    template <typename F> IZeloTaskPtr<> Catch(F&& onCatch);

    // Rethrows the captured error object when Rejected; otherwise does nothing.
    void ThrowIfError() const {
        if (_status == ZeloTaskStatus::Rejected) {
            std::rethrow_exception(_error);
        }
    }
    // Rejects a pending task with a disposed-object error.
    virtual void Dispose() = 0;

    // For frame-stepped routines that wait on a task.
    bool KeepWaiting() const { return _status == ZeloTaskStatus::Pending; }

protected:
    IZeloTask() = default;
    ~IZeloTask() override = default;

private:
    friend struct detail::TaskAccess;
    friend class detail::CallbackDispatcher;
    template <typename Interface> friend class detail::BasicZeloTask;

    // Appends a registration to a pending task; the task then owns the node. Kept newest first,
    // which costs one pointer less per task than a tail pointer would.
    void AddCallback(detail::CallbackNode* node) {
        node->Next = _head;
        _head = node;
    }

    // While pending, the registrations; once completed and stacked by the dispatcher, the ones
    // still to run, oldest first.
    detail::CallbackNode* _head = nullptr;
    // The dispatcher's stack of completed tasks whose callbacks are still to run.
    IZeloTask* _nextStacked = nullptr;
    std::exception_ptr _error;
    ZeloTaskStatus _status = ZeloTaskStatus::Pending;
};

template <typename T> class IZeloTask : public IZeloTask<void> {
public:
    // The value when Resolved; rethrows the error when Rejected; fails while Pending.
    const T& Result() const {
        if (Status() != ZeloTaskStatus::Resolved) {
            detail::ThrowNoResult(*this);
        }
        return _result;
    }

    template <typename F> IZeloTaskPtr<T> FailResult(F&& errorHandler);
    // completeHandler: (const T&) -> void, or () -> void as on the untyped task.
    template <typename F> auto Done(F&& completeHandler);
    // onResolved: (const T&) -> IZeloTaskPtr<>, -> IZeloTaskPtr<T>, -> IZeloTaskPtr<R>; or the untyped forms.
    template <typename F> auto Then(F&& onResolved);
    // onResolved: (const T&) -> void; the result resolves with the same value after it ran.
    template <typename F> IZeloTaskPtr<T> ThenResult(F&& onResolved);
    // onCatch: (std::exception_ptr) -> IZeloTaskPtr<T>; a success passes this task's value through.
    // Other handler forms are the untyped Catch.
    template <typename F> auto Catch(F&& onCatch);
    // onCatch: (std::exception_ptr) -> void; an observer, the value or error passes through.
    template <typename F> IZeloTaskPtr<T> CatchResult(F&& onCatch);

protected:
    IZeloTask() = default;
    ~IZeloTask() override = default;

private:
    friend class detail::ZeloTask<T>;
    T _result{};
};

} // namespace korvane::tessel::zelotasks
