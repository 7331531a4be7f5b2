#pragma once
#include "platform/core/Cancellation.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/WorkQueue.h"
#include "sdk/tasks/detail/ZeloTask.h"

namespace korvane::tessel::zelotasks::detail {

template <typename Task> void PostTick(Task* task);

// Resolves on the first tick that finds the clock at or past the end time; ticks once at
// creation, then once per frame through the main-thread queue. The clock is read in UTC, so no
// tick converts to local time and a change of summer time neither ends nor stretches a wait.
class DelayZeloTask final : public ZeloTask<void>, private vanta::WorkItem {
public:
    static IZeloTaskPtr<> Create(vanta::TimeSpan time, const vanta::CancellationToken& token);

private:
    template <typename Task> friend void PostTick(Task* task);
    explicit DelayZeloTask(vanta::DateTime endTime) : _endTime(endTime) {}
    // `task` comes with one reference, which a re-post hands on.
    static void Tick(DelayZeloTask* task);
    void Run() override { Tick(this); }
    // Without its queue the task can never complete.
    void Drop() override {
        ReleaseCallbacks();
        ReleaseRef();
    }

    vanta::DateTime _endTime;
    vanta::CancellationTokenRegistration _registration;
};

} // namespace korvane::tessel::zelotasks::detail
