#pragma once
// What an awaiter needs from a suspended async method: keep its frame alive while parked and
// resume it. The frame is the task, so the reference is a reference to the task.
#include "sdk/tasks/ZeloTaskPtr.h"
#include "sdk/tasks/detail/CallbackDispatcher.h"

#include <coroutine>

namespace korvane::tessel::zelotasks::detail {

class AsyncMethodCore {
public:
    // Taken when the method parks; the resumer gives it back.
    void Hold() { _owner->AddRef(); }
    void ReleaseHeld() { _owner->ReleaseRef(); }
    ZeloTaskPtr<RefCounted> Keep() const { return ZeloTaskPtr<RefCounted>(_owner); }
    // Resumes the parked frame and gives back the reference held for it. `fromDispatch` is true
    // when a completing task resumes the method as its last step, so the method's own completion
    // can join that dispatch.
    void ResumeHeld(bool fromDispatch) {
        struct Release {
            RefCounted* owner;
            ~Release() { owner->ReleaseRef(); }
        } release{_owner};
        _resumedByDispatch = fromDispatch;
        _handle.resume();
    }

protected:
    explicit AsyncMethodCore(RefCounted* owner) : _owner(owner) {}
    DispatchMode CompletionMode() const {
        return _resumedByDispatch ? DispatchMode::Tail : DispatchMode::Now;
    }

    RefCounted* _owner;
    std::coroutine_handle<> _handle;
    bool _resumedByDispatch = false;
};

} // namespace korvane::tessel::zelotasks::detail
