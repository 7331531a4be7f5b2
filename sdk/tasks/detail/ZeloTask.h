#pragma once
// The task classes behind the interfaces. Completion is reachable only from inside the library.
#include "platform/core/Errors.h"
#include "sdk/tasks/TaskRejectedException.h"
#include "sdk/tasks/detail/CallbackDispatcher.h"
#include "sdk/tasks/detail/IZeloTaskDecl.h"
#include "sdk/tasks/detail/TaskStatusErrors.h"

#include <utility>

namespace korvane::tessel::zelotasks::detail {

inline std::exception_ptr DisposedError() {
    return std::make_exception_ptr(vanta::ObjectDisposedError("Reject Task with dispose"));
}

// Completes the state the interface holds.
template <typename Interface> class BasicZeloTask : public Interface {
public:
    void Dispose() override {
        if (this->_status == ZeloTaskStatus::Pending) {
            Reject(DisposedError());
        }
    }

    void Reject(std::exception_ptr error, DispatchMode mode = DispatchMode::Now) {
        if (!error) {
            throw vanta::ArgumentNullError("ex");
        }
        ValidateStatus(ZeloTaskStatus::Pending);
        this->_status = ZeloTaskStatus::Rejected;
        this->_error = std::move(error);
        RunCallbacks(mode);
    }
    void Reject() {
        Reject(std::make_exception_ptr(TaskRejectedException("Task rejected without reason submission")));
    }
    void TryCancel() {
        if (this->_status == ZeloTaskStatus::Pending) {
            Reject(std::make_exception_ptr(vanta::TaskCanceledError()));
        }
    }
    void ValidateStatus(ZeloTaskStatus expected) const {
        if (this->_status != expected) {
            ThrowStatusMismatch(expected, this->_status);
        }
    }

protected:
    // A task dropped while pending releases what its registrations hold.
    [[gnu::always_inline]] ~BasicZeloTask() override {
        if (this->_head) {
            CallbackDispatcher::ReleaseUnrunNow(*this);
        }
    }

    void LastReferenceGone() override {
        this->DestroyInTurn(*this, [this] { delete this; });
    }
    void DestroySelf() override { delete this; }
    // No registration and no error: what the interface holds counts no other object.
    bool HoldsNothing() const { return !this->_head && !this->_error; }

    // For a pending task that nothing can complete any more: its callbacks could never run, so
    // what they hold (often the frame of a method waiting on this task) is let go now.
    void ReleaseCallbacks() {
        if (this->_head) {
            CallbackDispatcher::ReleaseUnrun(*this);
        }
    }

    void CompleteResolved(DispatchMode mode) {
        ValidateStatus(ZeloTaskStatus::Pending);
        Finish(ZeloTaskStatus::Resolved, mode);
    }
    // The caller has checked that the task is pending.
    void Finish(ZeloTaskStatus status, DispatchMode mode) {
        this->_status = status;
        RunCallbacks(mode);
    }

    // For a producer that learns its error before it may complete (an async method whose body
    // threw while its frame is not yet parked): kept unseen until CompleteStored.
    void StoreError(std::exception_ptr error) { this->_error = std::move(error); }
    void CompleteStored(DispatchMode mode) {
        ValidateStatus(ZeloTaskStatus::Pending);
        Finish(this->_error ? ZeloTaskStatus::Rejected : ZeloTaskStatus::Resolved, mode);
    }

private:
    // The status changes before this runs, so a callback registering on this task is served at once.
    void RunCallbacks(DispatchMode mode) {
        if (this->_head) {
            CallbackDispatcher::Run(
                *this, CallbackDispatcher::OldestFirst(std::exchange(this->_head, nullptr)), mode);
        }
    }
};

template <typename T> class ZeloTask : public BasicZeloTask<IZeloTask<T>> {
public:
    void SetValue(T value, DispatchMode mode = DispatchMode::Now) {
        // Checked first, so that a refused second value leaves the stored one untouched.
        this->ValidateStatus(ZeloTaskStatus::Pending);
        this->_result = std::move(value);
        this->Finish(ZeloTaskStatus::Resolved, mode);
    }
    void Resolve(DispatchMode mode = DispatchMode::Now) { SetValue(T{}, mode); }

protected:
    // For a producer that has its value before it may complete (an async method whose body
    // ended while its frame is not yet parked). Unseen until CompleteStored.
    void StoreResult(T value) { this->_result = std::move(value); }
};

template <> class ZeloTask<void> : public BasicZeloTask<IZeloTask<void>> {
public:
    void Resolve(DispatchMode mode = DispatchMode::Now) { CompleteResolved(mode); }
};

} // namespace korvane::tessel::zelotasks::detail
