#pragma once
// The main thread's work queue: callbacks posted now run when the frame loop drains the queue;
// a callback posted while the queue is draining waits for the next drain.
#include <deque>
#include <exception>
#include <functional>

namespace vanta {

class IWorkQueue {
public:
    virtual ~IWorkQueue() = default;
    virtual void Post(std::function<void()> callback) = 0;
};

class FrameWorkQueue final : public IWorkQueue {
public:
    void Post(std::function<void()> callback) override;
    // Runs what was queued before this call. An error of a callback goes to onError and the
    // drain goes on; without onError it propagates and the callbacks not yet run stay queued.
    void Drain(const std::function<void(std::exception_ptr)>& onError = {});
    std::size_t Pending() const { return _queue.size(); }

private:
    std::deque<std::function<void()>> _queue;
};

namespace MainThread {
// The queue the frame loop drains. Throws InvalidOperationError when none is installed.
IWorkQueue& Queue();
bool HasQueue();
// Installs a queue (not owned); nullptr removes it.
void SetQueue(IWorkQueue* queue);
} // namespace MainThread

// Installs a queue for the lifetime of this object, restoring the previous one after.
class ScopedWorkQueue {
public:
    explicit ScopedWorkQueue(IWorkQueue& queue);
    ~ScopedWorkQueue();
    ScopedWorkQueue(const ScopedWorkQueue&) = delete;
    ScopedWorkQueue& operator=(const ScopedWorkQueue&) = delete;

private:
    IWorkQueue* _previous;
};

} // namespace vanta
