/*
 * Implements how handlers attach to a task, choosing each path at compile time from what the
 * handler accepts and returns. Done and Fail act on the task itself: they store a node while it is
 * pending, call the handler at once if the outcome fits, and return the same task. Then and Catch
 * wrap the handler in a lambda that takes the source and returns a task, and pass it to
 * MakeContinuation. The typed versions reuse the untyped ones where the handler needs no value,
 * and otherwise cast the source back to its typed interface.
 */
#pragma once
// The registration and continuation members of the task interfaces. Each Then/Catch builds one
// continuation task; a wrapped handler reads Result or Error of the task it waits for.
#include "sdk/tasks/detail/ContinuationTaskFromZeloTask.h"
#include "sdk/tasks/detail/HandlerNodes.h"
#include "sdk/tasks/detail/TaskAccess.h"

#include <concepts>
#include <type_traits>

namespace korvane::tessel::zelotasks {

template <typename F> IZeloTaskPtr<> IZeloTask<void>::Done(F&& completeHandler) {
    // Checked before the status, so the check also covers a task that would not call the handler.
    detail::CheckNotNull(completeHandler, "completeHandler");
    switch (Status()) {
    case ZeloTaskStatus::Pending:
        AddCallback(new detail::DoneNode<std::decay_t<F>>(std::forward<F>(completeHandler)));
        break;
    case ZeloTaskStatus::Resolved:
        // Runs inside the caller's own call, so an exception from the handler reaches the caller
        // of Done.
        completeHandler();
        break;
    case ZeloTaskStatus::Rejected:
        break;
    }
    // The same task rather than a continuation, so further handlers chained here also attach to
    // the source.
    return IZeloTaskPtr<>(this);
}

template <typename F> IZeloTaskPtr<> IZeloTask<void>::Fail(F&& errorHandler) {
    detail::CheckNotNull(errorHandler, "errorHandler");
    switch (Status()) {
    case ZeloTaskStatus::Pending:
        AddCallback(new detail::FailNode<std::decay_t<F>>(std::forward<F>(errorHandler)));
        break;
    case ZeloTaskStatus::Rejected:
        // Runs synchronously as well; a throwing handler throws out of Fail.
        errorHandler(Error());
        break;
    case ZeloTaskStatus::Resolved:
        break;
    }
    return IZeloTaskPtr<>(this);
}

// The handler's return type picks the continuation: nothing or a plain task gives
// MakeContinuation<void>, while IZeloTaskPtr<int> gives MakeContinuation<int>.
template <typename F> auto IZeloTask<void>::Then(F&& onResolved) {
    using Handler = std::decay_t<F>;
    using R = std::invoke_result_t<Handler&>;
    if constexpr (std::is_void_v<R>) {
        return detail::MakeContinuation<void>(
            *this, false, [handler = Handler(std::forward<F>(onResolved))](IZeloTask<>& self) mutable {
                detail::InvokeHandler(handler);
                // The handler produced no task, so the source stands in for one.
                return IZeloTaskPtr<>(&self);
            });
    } else if constexpr (detail::TaskPtrTraits<R>::IsTask &&
                         !std::is_void_v<typename detail::TaskPtrTraits<R>::Result>) {
        using TResult = typename detail::TaskPtrTraits<R>::Result;
        // Must come before the lambda below, which may move the handler away.
        detail::CheckNotNull(onResolved, "continuationTaskCallback");
        return detail::MakeContinuation<TResult>(
            *this, false,
            [handler = Handler(std::forward<F>(onResolved))](IZeloTask<>&) mutable -> IZeloTaskPtr<TResult> {
                return handler();
            });
    } else {
        static_assert(std::is_convertible_v<R, IZeloTaskPtr<>>, "onResolved must return a task or nothing");
        detail::CheckNotNull(onResolved, "onResolved");
        return detail::MakeContinuation<void>(
            *this, false,
            [handler = Handler(std::forward<F>(onResolved))](IZeloTask<>&) mutable -> IZeloTaskPtr<> {
                return handler();
            });
    }
}

template <typename F> IZeloTaskPtr<> IZeloTask<void>::Catch(F&& onCatch) {
    using Handler = std::decay_t<F>;
    using R = std::invoke_result_t<Handler&, std::exception_ptr>;
    if constexpr (std::is_void_v<R>) {
        return detail::MakeContinuation<void>(
            *this, true, [handler = Handler(std::forward<F>(onCatch))](IZeloTask<>& self) mutable {
                detail::InvokeHandler(handler, self.Error());
                // Hands back the rejected source, not a new resolved task: a handler without a
                // return value observes the error but puts nothing in its place.
                return IZeloTaskPtr<>(&self);
            });
    } else {
        static_assert(std::is_convertible_v<R, IZeloTaskPtr<>>, "onCatch must return a task or nothing");
        detail::CheckNotNull(onCatch, "onCatch");
        return detail::MakeContinuation<void>(
            *this, true,
            [handler = Handler(std::forward<F>(onCatch))](IZeloTask<>& self) mutable -> IZeloTaskPtr<> {
                // Here the handler's own task takes the place of the rejected source.
                return handler(self.Error());
            });
    }
}

template <typename T> template <typename F> IZeloTaskPtr<T> IZeloTask<T>::FailResult(F&& errorHandler) {
    // The base returns an untyped pointer, so its result is dropped and a typed one is built
    // below.
    IZeloTask<void>::Fail(std::forward<F>(errorHandler));
    return IZeloTaskPtr<T>(this);
}

template <typename T> template <typename F> auto IZeloTask<T>::Done(F&& completeHandler) {
    using Handler = std::decay_t<F>;
    // A handler callable without arguments takes this path even if it could also accept the value,
    // and the caller gets an untyped pointer back.
    if constexpr (std::is_invocable_v<Handler&>) {
        return IZeloTask<void>::Done(std::forward<F>(completeHandler));
    } else {
        // The handler runs from this task's own list, or at once, so `this` is alive.
        IZeloTask<void>::Done([this, handler = Handler(std::forward<F>(completeHandler))]() mutable {
            detail::InvokeHandler(handler, Result());
        });
        return IZeloTaskPtr<T>(this);
    }
}

template <typename T> template <typename F> auto IZeloTask<T>::Then(F&& onResolved) {
    using Handler = std::decay_t<F>;
    // The call without arguments is preferred here too. For a task of int, a handler taking
    // nothing goes to the untyped Then, and one taking the int goes below.
    if constexpr (std::is_invocable_v<Handler&>) {
        return IZeloTask<void>::Then(std::forward<F>(onResolved));
    } else {
        using R = std::invoke_result_t<Handler&, const T&>;
        static_assert(detail::TaskPtrTraits<R>::IsTask,
                      "onResolved must return a task; use ThenResult for an action");
        using TResult = typename detail::TaskPtrTraits<R>::Result;
        return detail::MakeContinuation<TResult>(
            *this, false,
            [handler =
                 Handler(std::forward<F>(onResolved))](IZeloTask<>& self) mutable -> IZeloTaskPtr<TResult> {
                // The cast holds because the source passed to MakeContinuation is this task, an
                // IZeloTask<T>.
                return detail::InvokeHandler(handler, static_cast<IZeloTask<T>&>(self).Result());
            });
    }
}

template <typename T> template <typename F> IZeloTaskPtr<T> IZeloTask<T>::ThenResult(F&& onResolved) {
    using Handler = std::decay_t<F>;
    // The continuation has the source's type, since the handler only looks at the value. With a
    // result of 5, the handler receives 5 and the lambda returns the source, which still holds 5.
    return detail::MakeContinuation<T>(
        *this, false, [handler = Handler(std::forward<F>(onResolved))](IZeloTask<>& self) mutable {
            auto& typed = static_cast<IZeloTask<T>&>(self);
            detail::InvokeHandler(handler, typed.Result());
            return IZeloTaskPtr<T>(&typed);
        });
}

template <typename T> template <typename F> auto IZeloTask<T>::Catch(F&& onCatch) {
    using Handler = std::decay_t<F>;
    using R = std::invoke_result_t<Handler&, std::exception_ptr>;
    // Only an exact IZeloTaskPtr<T> keeps the result type. For a task of int, a handler returning
    // IZeloTaskPtr<int> continues as int, while one returning nothing falls to the untyped Catch.
    if constexpr (std::is_same_v<R, IZeloTaskPtr<T>>) {
        return detail::MakeContinuation<T>(
            *this, true,
            [handler = Handler(std::forward<F>(onCatch))](IZeloTask<>& self) mutable -> IZeloTaskPtr<T> {
                return detail::InvokeHandler(handler, self.Error());
            });
    } else {
        return IZeloTask<void>::Catch(std::forward<F>(onCatch));
    }
}

template <typename T> template <typename F> IZeloTaskPtr<T> IZeloTask<T>::CatchResult(F&& onCatch) {
    using Handler = std::decay_t<F>;
    return detail::MakeContinuation<T>(
        *this, true, [handler = Handler(std::forward<F>(onCatch))](IZeloTask<>& self) mutable {
            detail::InvokeHandler(handler, self.Error());
            // Returns the rejected source, so the handler's own return value, if it has one, is
            // ignored; the cast only restores the type that the untyped Catch would lose.
            return IZeloTaskPtr<T>(&static_cast<IZeloTask<T>&>(self));
        });
}

} // namespace korvane::tessel::zelotasks
