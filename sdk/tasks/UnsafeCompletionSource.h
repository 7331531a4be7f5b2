/*
 * Wraps a hand-completed task in a copyable value whose empty state is checked at run time. Create
 * allocates the task; the getter and the completing calls first pass through CheckNonDefault, then
 * work on that shared task. Those methods are const because they change the task and not the
 * handle, so a const copy can complete it too. The void specialization follows the same pattern,
 * with Resolve in place of a value.
 */
#pragma once
// A completion source as a plain value: a default one holds no task and refuses every use;
// only Create() makes a usable one. Copies share the one task.
#include "sdk/tasks/ZeloTaskCompletionSource.h"

namespace korvane::tessel::zelotasks {

namespace detail {
inline void ThrowNotInitialized() {
    throw vanta::InvalidOperationError("UnsafeCompletionSource is not initialized. You should call "
                                       "UnsafeCompletionSource.Create to construct it");
}
} // namespace detail

template <typename T = void> class UnsafeCompletionSource {
public:
    UnsafeCompletionSource() = default;
    static UnsafeCompletionSource Create() {
        return UnsafeCompletionSource(new detail::SourcedZeloTask<T>());
    }

    IZeloTaskPtr<T> ResultTask() const {
        CheckNonDefault();
        // The pointer built here takes its own reference, so the caller's hold on the task does
        // not depend on this source staying in scope.
        return IZeloTaskPtr<T>(_controlledTask.Get());
    }
    void SetError(std::exception_ptr ex) const {
        CheckNonDefault();
        _controlledTask->Reject(std::move(ex));
    }
    void SetError() const {
        CheckNonDefault();
        _controlledTask->Reject();
    }
    void SetValue(T value) const {
        CheckNonDefault();
        _controlledTask->SetValue(std::move(value));
    }
    void CancelTask() const {
        CheckNonDefault();
        // Cancelling is a rejection that carries TaskCanceledError; the status enum has no
        // separate cancelled state.
        _controlledTask->Reject(std::make_exception_ptr(vanta::TaskCanceledError()));
    }
    void CheckNonDefault() const {
        if (!_controlledTask) {
            detail::ThrowNotInitialized();
        }
    }

private:
    // Private, so outside code cannot wrap a raw task pointer of its own.
    explicit UnsafeCompletionSource(detail::SourcedZeloTask<T>* task) : _controlledTask(task) {}
    detail::SourceShare<T> _controlledTask;
};

template <> class UnsafeCompletionSource<void> {
public:
    UnsafeCompletionSource() = default;
    static UnsafeCompletionSource Create() {
        return UnsafeCompletionSource(new detail::SourcedZeloTask<void>());
    }

    IZeloTaskPtr<> Task() const {
        CheckNonDefault();
        return IZeloTaskPtr<>(_controlledTask.Get());
    }
    void SetError(std::exception_ptr ex) const {
        CheckNonDefault();
        _controlledTask->Reject(std::move(ex));
    }
    void SetError() const {
        CheckNonDefault();
        _controlledTask->Reject();
    }
    void Resolve() const {
        CheckNonDefault();
        // Completes without a value; waiting code learns only that the task is resolved.
        _controlledTask->Resolve();
    }
    void CancelTask() const {
        CheckNonDefault();
        _controlledTask->Reject(std::make_exception_ptr(vanta::TaskCanceledError()));
    }
    void CheckNonDefault() const {
        if (!_controlledTask) {
            detail::ThrowNotInitialized();
        }
    }

private:
    explicit UnsafeCompletionSource(detail::SourcedZeloTask<void>* task) : _controlledTask(task) {}
    detail::SourceShare<void> _controlledTask;
};

} // namespace korvane::tessel::zelotasks
