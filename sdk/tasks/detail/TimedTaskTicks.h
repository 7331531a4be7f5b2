#pragma once
// Shared by the timed tasks: the posted tick and the token registration.
#include "platform/core/Cancellation.h"
#include "platform/core/WorkQueue.h"
#include "sdk/tasks/ZeloTaskPtr.h"

namespace korvane::tessel::zelotasks::detail {

// Posts `Tick(task)` for the next frame, handing it the reference the caller holds. A plain
// pointer keeps the callback inside std::function's own storage, so a tick allocates nothing.
template <typename Task> void PostTick(Task* task) {
    struct Callback {
        Task* task;
        void operator()() const { Task::Tick(task); }
    };
    vanta::MainThread::Queue().Post(Callback{task});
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
