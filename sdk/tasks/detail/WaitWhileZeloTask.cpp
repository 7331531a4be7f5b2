/*
 * Polls a condition from the main thread's queue until it returns false, it throws, or the task is
 * completed from elsewhere. Each tick owns one reference, which it either passes to the next
 * posted tick or releases on return.
 */
#include "sdk/tasks/detail/WaitWhileZeloTask.h"

#include "sdk/tasks/detail/TimedTaskTicks.h"

namespace korvane::tessel::zelotasks::detail {

IZeloTaskPtr<> WaitWhileZeloTask::Create(std::function<bool()> condition,
                                         const vanta::CancellationToken& token) {
    auto* task = new WaitWhileZeloTask(std::move(condition));
    IZeloTaskPtr<> result(task);
    task->_registration = RegisterTryCancel(task, token);
    // For the first Tick, which adopts it; `result` keeps its own.
    task->AddRef();
    Tick(task);
    return result;
}

void WaitWhileZeloTask::Tick(WaitWhileZeloTask* task) {
    auto held = ZeloTaskPtr<WaitWhileZeloTask>::Adopt(task);
    // A cancellation may have come since the tick was posted, and Resolve would then throw.
    if (task->Status() != ZeloTaskStatus::Pending) {
        task->_registration.Dispose();
        return;
    }
    bool waiting = false;
    try {
        waiting = task->_condition();
    } catch (...) {
        task->_registration.Dispose();
        task->Reject(std::current_exception());
        return;
    }
    if (waiting) {
        PostTick(task);
        // The queued tick owns the reference now, so `held` must not release it.
        held.Detach();
        return;
    }
    task->_registration.Dispose();
    task->Resolve();
}

} // namespace korvane::tessel::zelotasks::detail
