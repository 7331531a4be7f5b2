#pragma once
#include "platform/core/Cancellation.h"
#include "platform/core/WorkQueue.h"
#include "sdk/tasks/detail/ZeloTask.h"

#include <functional>

namespace korvane::tessel::zelotasks::detail {

template <typename Task> void PostTick(Task* task);

// Resolves once the condition returns false; evaluated at creation, then once per frame.
class WaitWhileZeloTask final : public ZeloTask<void>, private vanta::WorkItem {
public:
    static IZeloTaskPtr<> Create(std::function<bool()> condition, const vanta::CancellationToken& token);

private:
    template <typename Task> friend void PostTick(Task* task);
    explicit WaitWhileZeloTask(std::function<bool()> condition) : _condition(std::move(condition)) {}
    static void Tick(WaitWhileZeloTask* task);
    void Run() override { Tick(this); }
    // Without its queue the task can never complete.
    void Drop() override {
        ReleaseCallbacks();
        ReleaseRef();
    }

    std::function<bool()> _condition;
    vanta::CancellationTokenRegistration _registration;
};

} // namespace korvane::tessel::zelotasks::detail
