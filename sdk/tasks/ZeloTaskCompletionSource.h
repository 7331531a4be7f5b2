#pragma once
// The way outside the library to complete a task by hand. ZeloTaskCompletionSource<> is the
// untyped source, ZeloTaskCompletionSource<T> completes with a value. Copies share the task.
#include "platform/core/Errors.h"
#include "sdk/tasks/IZeloTask.h"
#include "sdk/tasks/detail/SourcedZeloTask.h"

#include <exception>

namespace korvane::tessel::zelotasks {

template <typename T = void> class ZeloTaskCompletionSource {
public:
    ZeloTaskCompletionSource() : _controlledTask(new detail::SourcedZeloTask<T>()) {}

    IZeloTaskPtr<T> ResultTask() const { return IZeloTaskPtr<T>(_controlledTask.Get()); }
    void SetError(std::exception_ptr ex) { _controlledTask->Reject(std::move(ex)); }
    // Rejects with a TaskRejectedException, which counts as a cancellation.
    void SetError() { _controlledTask->Reject(); }
    void SetValue(T value) { _controlledTask->SetValue(std::move(value)); }
    // Unlike a token cancellation, fails with the status error when the task is already complete.
    void CancelTask() { _controlledTask->Reject(std::make_exception_ptr(vanta::TaskCanceledError())); }

private:
    detail::SourceShare<T> _controlledTask;
};

template <> class ZeloTaskCompletionSource<void> {
public:
    ZeloTaskCompletionSource() : _controledTask(new detail::SourcedZeloTask<void>()) {}

    IZeloTaskPtr<> Task() const { return IZeloTaskPtr<>(_controledTask.Get()); }
    void SetError(std::exception_ptr ex) { _controledTask->Reject(std::move(ex)); }
    void SetError() { _controledTask->Reject(); }
    void Resolve() { _controledTask->Resolve(); }
    void CancelTask() { _controledTask->Reject(std::make_exception_ptr(vanta::TaskCanceledError())); }

private:
    detail::SourceShare<void> _controledTask;
};

} // namespace korvane::tessel::zelotasks
