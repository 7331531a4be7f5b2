#pragma once
// The main thread's work queue: callbacks posted now run when the frame loop drains the queue;
// a callback posted while the queue is draining waits for the next drain.
#include "Installed.h"

#include <deque>
#include <exception>
#include <functional>

namespace vanta {

// Work that holds something (a reference, a parked routine) until it runs. It is its own queue
// entry, so posting it allocates nothing, and a queue that ends without running it calls Drop
// so that it can let go of what it holds. Posted at most once at a time.
class WorkItem {
public:
    virtual void Run() = 0;
    virtual void Drop() = 0;

protected:
    ~WorkItem() = default;
};

class IWorkQueue {
public:
    virtual ~IWorkQueue() = default;
    virtual void Post(std::function<void()> callback) = 0;
    virtual void Post(WorkItem& item) = 0;
};

class FrameWorkQueue final : public IWorkQueue {
public:
    FrameWorkQueue() = default;
    // Drops the work items still queued; plain callbacks are destroyed unrun.
    ~FrameWorkQueue() override;
    FrameWorkQueue(const FrameWorkQueue&) = delete;
    FrameWorkQueue& operator=(const FrameWorkQueue&) = delete;

    void Post(std::function<void()> callback) override;
    void Post(WorkItem& item) override;
    // Runs what was queued before this call. An error of a callback goes to onError and the
    // drain goes on; without onError it propagates and the callbacks not yet run stay queued.
    void Drain(const std::function<void(std::exception_ptr)>& onError = {});
    std::size_t Pending() const { return _queue.size(); }

private:
    // Either a callback or an item.
    struct Entry {
        std::function<void()> Callback;
        WorkItem* Item = nullptr;
    };
    std::deque<Entry> _queue;
};

template <> inline constexpr bool IsInstalledService<IWorkQueue> = true;

namespace MainThread {
// The installed queue, which the frame loop drains. Throws InvalidOperationError when none is
// installed.
IWorkQueue& Queue();
} // namespace MainThread

} // namespace vanta
