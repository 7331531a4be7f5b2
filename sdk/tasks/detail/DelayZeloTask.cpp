/*
 * One counted reference travels with the ticks: each either ends the wait, on an outside
 * completion or the clock, or posts the task again.
 */
#include "sdk/tasks/detail/DelayZeloTask.h"

#include "sdk/tasks/detail/TimedTaskTicks.h"

namespace korvane::tessel::zelotasks::detail {

IZeloTaskPtr<> DelayZeloTask::Create(vanta::TimeSpan time, const vanta::CancellationToken& token) {
    auto* task = new DelayZeloTask(vanta::DateTime::UtcNow() + time);
    IZeloTaskPtr<> result(task);
    task->_registration = RegisterTryCancel(task, token);
    // Tick adopts this one, so a zero delay resolved in the first tick still leaves `result` its
    // own.
    task->AddRef();
    Tick(task);
    return result;
}

void DelayZeloTask::Tick(DelayZeloTask* task) {
    auto held = ZeloTaskPtr<DelayZeloTask>::Adopt(task);
    if (task->Status() != ZeloTaskStatus::Pending) {
        task->_registration.Dispose();
        return;
    }
    if (vanta::DateTime::UtcNow() >= task->_endTime) {
        task->_registration.Dispose();
        task->Resolve();
        return;
    }
    PostTick(task);
    // The queue entry now owns the reference; releasing it here too would free the task early.
    held.Detach();
}

} // namespace korvane::tessel::zelotasks::detail
