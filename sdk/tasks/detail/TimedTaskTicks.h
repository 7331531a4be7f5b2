#pragma once
// Shared by the timed tasks: the posted tick and the token registration.
#include "platform/core/Cancellation.h"
#include "platform/core/WorkQueue.h"
#include "sdk/tasks/ZeloTaskPtr.h"

namespace korvane::tessel::zelotasks::detail {

// Posts `Tick(task)` for the next frame, handing it the reference the caller holds. The task is
// its own queue entry, so a tick allocates nothing; a queue that ends first releases the reference.
template <typename Task> void PostTick(Task* task) {
    vanta::MainThread::Queue().Post(static_cast<vanta::WorkItem&>(*task));
}

// The registration keeps the task until it completes, when the owner disposes it.
template <typename Task>
vanta::CancellationTokenRegistration RegisterTryCancel(Task* task, const vanta::CancellationToken& token) {
    if (!token.CanBeCanceled()) {
        return {};
    }
    return token.Register([keep = ZeloTaskPtr<Task>(task)] { keep->TryCancel(); });
}

} // namespace korvane::tessel::zelotasks::detail
