#pragma once
// What an awaiter needs from a suspended async method: keep its frame alive while parked and
// resume it. The frame is the task, so the reference is a reference to the task.
#include "platform/core/WorkQueue.h"
#include "sdk/tasks/ZeloTaskPtr.h"

#include <memory>

namespace korvane::tessel::zelotasks::detail {

class AsyncMethodCore : private vanta::WorkItem {
public:
    // Taken when the method parks; the resumer gives it back.
    void Hold() { _task->AddRef(); }
    void ReleaseHeld() { _task->ReleaseRef(); }
    ZeloTaskPtr<RefCounted> Keep() const { return ZeloTaskPtr<RefCounted>(_task); }
    // Resumes the parked frame, completes the task if the body ended, and gives back the
    // reference held for it. `fromDispatch` is true when a completing task resumes the method as
    // its last step, so the method's own completion can join that dispatch.
    virtual void ResumeHeld(bool fromDispatch) = 0;
    // Resumes on the next drain of the main-thread queue; a queue that ends first lets it go.
    void PostResume() {
        vanta::MainThread::Queue().Post(static_cast<vanta::WorkItem&>(*this));
        Hold();
    }

protected:
    explicit AsyncMethodCore(RefCounted* task) : _task(task) {}
    ~AsyncMethodCore() = default;

    RefCounted* _task;

private:
    void Run() override { ResumeHeld(false); }
};

} // namespace korvane::tessel::zelotasks::detail
