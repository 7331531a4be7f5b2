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

template <typename Interface> class BasicZeloTask : public Interface {
public:
    ZeloTaskStatus Status() const final { return _status; }
    std::exception_ptr Error() const final { return _error; }
    void ThrowIfError() const final {
        if (_status == ZeloTaskStatus::Rejected) {
            std::rethrow_exception(_error);
        }
    }
    void Dispose() override {
        if (_status == ZeloTaskStatus::Pending) {
            Reject(DisposedError());
        }
    }

    void Reject(std::exception_ptr error, DispatchMode mode = DispatchMode::Now) {
        if (!error) {
            throw vanta::ArgumentNullError("ex");
        }
        ValidateStatus(ZeloTaskStatus::Pending);
        _status = ZeloTaskStatus::Rejected;
        _error = std::move(error);
        RunCallbacks(mode);
    }
    void Reject() {
        Reject(std::make_exception_ptr(TaskRejectedException("Task rejected without reason submission")));
    }
    void TryCancel() {
        if (_status == ZeloTaskStatus::Pending) {
            Reject(std::make_exception_ptr(vanta::TaskCanceledError()));
        }
    }
    void ValidateStatus(ZeloTaskStatus expected) const {
        if (_status != expected) {
            ThrowStatusMismatch(expected, _status);
        }
    }

protected:
    // A task dropped while pending releases what its registrations hold.
    ~BasicZeloTask() override { ReleaseCallbacks(); }

    // For a pending task that nothing can complete any more: its callbacks could never run, so
    // what they hold (often the frame of a method waiting on this task) is let go now.
    void ReleaseCallbacks() {
        CallbackNode* node = TakeCallbacks();
        while (node) {
            CallbackNode* next = node->Next;
            node->Fire(*this, false);
            node = next;
        }
    }

    // Kept newest first, which costs one pointer less per task than a tail pointer would.
    void AddCallback(CallbackNode* node) final {
        node->Next = _head;
        _head = node;
    }

    void CompleteResolved(DispatchMode mode) {
        ValidateStatus(ZeloTaskStatus::Pending);
        Finish(ZeloTaskStatus::Resolved, mode);
    }
    // The caller has checked that the task is pending.
    void Finish(ZeloTaskStatus status, DispatchMode mode) {
        _status = status;
        RunCallbacks(mode);
    }

    // For a producer that learns its error before it may complete (an async method whose body
    // threw while its frame is not yet parked): kept unseen until CompleteStored.
    void StoreError(std::exception_ptr error) { _error = std::move(error); }
    void CompleteStored(DispatchMode mode) {
        ValidateStatus(ZeloTaskStatus::Pending);
        Finish(_error ? ZeloTaskStatus::Rejected : ZeloTaskStatus::Resolved, mode);
    }

private:
    // The status changes before this runs, so a callback registering on this task is served at once.
    void RunCallbacks(DispatchMode mode) {
        if (CallbackNode* head = TakeCallbacks()) {
            CallbackDispatcher::Run(*this, head, mode);
        }
    }
    // The registrations, in registration order.
    CallbackNode* TakeCallbacks() {
        CallbackNode* oldestFirst = nullptr;
        for (CallbackNode* node = std::exchange(_head, nullptr); node;) {
            CallbackNode* next = node->Next;
            node->Next = oldestFirst;
            oldestFirst = node;
            node = next;
        }
        return oldestFirst;
    }

    CallbackNode* _head = nullptr;
    std::exception_ptr _error;
    ZeloTaskStatus _status = ZeloTaskStatus::Pending;
};

template <typename T> class ZeloTask : public BasicZeloTask<IZeloTask<T>> {
public:
    const T& Result() const final {
        if (this->Status() != ZeloTaskStatus::Resolved) {
            ThrowNoResult(this->Status(), this->Error());
        }
        return _result;
    }
    void SetValue(T value, DispatchMode mode = DispatchMode::Now) {
        // Checked first, so that a refused second value leaves the stored one untouched.
        this->ValidateStatus(ZeloTaskStatus::Pending);
        _result = std::move(value);
        this->Finish(ZeloTaskStatus::Resolved, mode);
    }
    void Resolve(DispatchMode mode = DispatchMode::Now) { SetValue(T{}, mode); }

protected:
    // For a producer that has its value before it may complete (an async method whose body
    // ended while its frame is not yet parked). Unseen until CompleteStored.
    void StoreResult(T value) { _result = std::move(value); }

private:
    T _result{};
};

template <> class ZeloTask<void> : public BasicZeloTask<IZeloTask<void>> {
public:
    void Resolve(DispatchMode mode = DispatchMode::Now) { CompleteResolved(mode); }
};

} // namespace korvane::tessel::zelotasks::detail
