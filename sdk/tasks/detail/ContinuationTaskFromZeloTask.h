#pragma once
// The task that Then and Catch return: waits for the first task, then (in its mode) runs the
// callback and adopts the outcome of the task the callback returned.
#include "sdk/tasks/detail/TaskAccess.h"
#include "sdk/tasks/detail/ZeloTask.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace korvane::tessel::zelotasks::detail {

enum class ContinuationTaskState : std::int32_t {
    WaitFirstComplete = 0,
    WaitSecondComplete = 1,
    Completed = 2
};

// Callback: (IZeloTask<void>& first) -> IZeloTaskPtr<TResult>. TResult void is the untyped form.
// The node registered on the first task, then on the second, is this object itself.
template <typename TResult, typename Callback>
class ContinuationTaskFromZeloTask final : public ZeloTask<TResult>, private CallbackNode {
public:
    ContinuationTaskFromZeloTask(bool fromCatch, Callback callback)
        : CallbackNode(true, true), _fromCatch(fromCatch), _nextActionDelegate(std::move(callback)) {}

    void Start(IZeloTask<void>& first) {
        this->AddRef();
        if (first.Status() == ZeloTaskStatus::Pending) {
            TaskAccess::Append(first, this);
            return;
        }
        // Served at once, without a dispatch of its own: nothing can be registered on this task
        // before Start returns, so its completion here runs no callback. A handler may drop the
        // last reference to `first`, which the handlers read after it.
        const IZeloTaskPtr<> keep(&first);
        Fire(first, true);
    }

    // Stays registered on the task it waits for; that task's completion then reports the misuse.
    void Dispose() override {
        _state = ContinuationTaskState::Completed;
        if (this->Status() == ZeloTaskStatus::Pending) {
            this->Reject(DisposedError());
        }
    }

private:
    // The type is final, so these delete without a further virtual call.
    void LastReferenceGone() override {
        this->DestroyInTurn(*this, [this] { delete this; });
    }
    void DestroySelf() override { delete this; }

    void Fire(IZeloTask<void>& source, bool run) override {
        auto registration = ZeloTaskPtr<ContinuationTaskFromZeloTask>::Adopt(this);
        if (!run) {
            // The task it waited for can no longer complete, so neither can this one.
            if (this->Status() == ZeloTaskStatus::Pending) {
                this->ReleaseCallbacks();
            }
            return;
        }
        if (source.Status() == ZeloTaskStatus::Resolved) {
            HandleTaskCompleted(source);
        } else {
            HandleTaskFailed(source);
        }
    }

    void HandleTaskCompleted(IZeloTask<void>& source) {
        CheckWaitingState();
        if (_state != ContinuationTaskState::WaitSecondComplete && !_fromCatch) {
            InitNextTask(source);
            return;
        }
        // The second task resolved, or (catch mode) the first did: source holds the value.
        _state = ContinuationTaskState::Completed;
        if constexpr (std::is_void_v<TResult>) {
            this->Resolve(DispatchMode::Tail);
        } else {
            this->SetValue(static_cast<IZeloTask<TResult>&>(source).Result(), DispatchMode::Tail);
        }
    }

    void HandleTaskFailed(IZeloTask<void>& source) {
        CheckWaitingState();
        if (_state == ContinuationTaskState::WaitFirstComplete && _fromCatch) {
            InitNextTask(source);
            return;
        }
        _state = ContinuationTaskState::Completed;
        this->Reject(source.Error(), DispatchMode::Tail);
    }

    void InitNextTask(IZeloTask<void>& source) {
        IZeloTaskPtr<TResult> next;
        try {
            next = _nextActionDelegate(source);
        } catch (...) {
            if (this->Status() != ZeloTaskStatus::Pending) {
                throw;
            }
            _state = ContinuationTaskState::Completed;
            this->Reject(std::current_exception(), DispatchMode::Tail);
            return;
        }
        if (!next) {
            _state = ContinuationTaskState::Completed;
            this->Reject(std::make_exception_ptr(
                             vanta::NullReferenceError("Continuation callback returns null task!")),
                         DispatchMode::Tail);
            return;
        }
        _state = ContinuationTaskState::WaitSecondComplete;
        if (next->Status() == ZeloTaskStatus::Pending) {
            this->AddRef();
            TaskAccess::Append(*next, this);
            return;
        }
        // A completed task (an action handler returns the first one) is adopted at once: its
        // dispatch would run this very step next.
        if (next->Status() == ZeloTaskStatus::Resolved) {
            HandleTaskCompleted(*next);
        } else {
            HandleTaskFailed(*next);
        }
    }

    void CheckWaitingState() const {
        if (_state == ContinuationTaskState::Completed) {
            throw vanta::InvalidOperationError(std::string("Cannot perform operation in ") +
                                               ToString(this->Status()) + " status");
        }
    }

    bool _fromCatch;
    Callback _nextActionDelegate;
    ContinuationTaskState _state = ContinuationTaskState::WaitFirstComplete;
};

template <typename TResult, typename Callback>
IZeloTaskPtr<TResult> MakeContinuation(IZeloTask<void>& first, bool fromCatch, Callback&& callback) {
    auto* task = new ContinuationTaskFromZeloTask<TResult, std::decay_t<Callback>>(
        fromCatch, std::forward<Callback>(callback));
    IZeloTaskPtr<TResult> result(task);
    task->Start(first);
    return result;
}

} // namespace korvane::tessel::zelotasks::detail
