#pragma once
// The task classes behind the interfaces. Completion is reachable only from inside the library.
#include "platform/core/Errors.h"
#include "sdk/tasks/TaskRejectedException.h"
#include "sdk/tasks/detail/CallbackDispatcher.h"
#include "sdk/tasks/detail/IZeloTaskDecl.h"

#include <string>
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
            throw vanta::InvalidOperationError(std::string("Expect Task state: ") + ToString(expected) +
                                               " but was: " + ToString(_status));
        }
    }

protected:
    // A task dropped while pending releases what its registrations hold.
    ~BasicZeloTask() override { ReleaseCallbacks(); }

    // For a pending task that nothing can complete any more: its callbacks could never run, so
    // what they hold (often the frame of a method waiting on this task) is let go now.
    void ReleaseCallbacks() {
        CallbackNode* node = std::exchange(_head, nullptr);
        _tail = nullptr;
        while (node) {
            CallbackNode* next = node->Next;
            node->Fire(*this, false);
            node = next;
        }
    }

    void AddCallback(CallbackNode* node) final {
        node->Next = nullptr;
        if (_tail) {
            _tail->Next = node;
        } else {
            _head = node;
        }
        _tail = node;
    }

    void CompleteResolved(DispatchMode mode) {
        ValidateStatus(ZeloTaskStatus::Pending);
        _status = ZeloTaskStatus::Resolved;
        RunCallbacks(mode);
    }

private:
    // The status changes before this runs, so a callback registering on this task is served at once.
    void RunCallbacks(DispatchMode mode) {
        CallbackNode* head = std::exchange(_head, nullptr);
        _tail = nullptr;
        if (head) {
            CallbackDispatcher::Run(*this, head, mode);
        }
    }

    CallbackNode* _head = nullptr;
    CallbackNode* _tail = nullptr;
    std::exception_ptr _error;
    ZeloTaskStatus _status = ZeloTaskStatus::Pending;
};

template <typename T> class ZeloTask : public BasicZeloTask<IZeloTask<T>> {
public:
    const T& Result() const final {
        switch (this->Status()) {
        case ZeloTaskStatus::Resolved:
            return _result;
        case ZeloTaskStatus::Rejected:
            std::rethrow_exception(this->Error());
        default:
            throw vanta::InvalidOperationError("Cannot get result in pending status");
        }
    }
    void SetValue(T value, DispatchMode mode = DispatchMode::Now) {
        // Checked first, so that a refused second value leaves the stored one untouched.
        this->ValidateStatus(ZeloTaskStatus::Pending);
        _result = std::move(value);
        this->CompleteResolved(mode);
    }
    void Resolve(DispatchMode mode = DispatchMode::Now) { SetValue(T{}, mode); }

protected:
    // For a producer that has its value before it may complete (an async method whose body
    // ended while its frame is not yet parked). Unseen until ResolveStored.
    void StoreResult(T value) { _result = std::move(value); }
    void ResolveStored(DispatchMode mode) { this->CompleteResolved(mode); }

private:
    T _result{};
};

template <> class ZeloTask<void> : public BasicZeloTask<IZeloTask<void>> {
public:
    void Resolve(DispatchMode mode = DispatchMode::Now) { CompleteResolved(mode); }

protected:
    void ResolveStored(DispatchMode mode) { CompleteResolved(mode); }
};

} // namespace korvane::tessel::zelotasks::detail
