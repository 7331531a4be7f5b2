/*
 * Keeps posted callbacks and work items in one first-in, first-out queue, and holds the
 * process-wide pointer through which MainThread::Queue finds the installed queue. Post appends,
 * Drain runs entries from the front, and ScopedWorkQueue swaps the pointer and later puts it back.
 * Nothing here locks, so posting and draining belong on one thread.
 */
#include "WorkQueue.h"

#include "Errors.h"

namespace vanta {

namespace {
IWorkQueue* installed = nullptr;
}

FrameWorkQueue::~FrameWorkQueue() {
    // What a dropped item releases may post again; that is dropped too.
    while (!_queue.empty()) {
        Entry entry = std::move(_queue.front());
        _queue.pop_front();
        if (entry.Item) {
            entry.Item->Drop();
        }
    }
}

void FrameWorkQueue::Post(std::function<void()> callback) {
    _queue.push_back({std::move(callback), nullptr});
}

void FrameWorkQueue::Post(WorkItem& item) {
    _queue.push_back({{}, &item});
}

void FrameWorkQueue::Drain(const std::function<void(std::exception_ptr)>& onError) {
    std::size_t count = _queue.size();
    // The count is fixed on entry, so an entry that posts itself again runs once per drain; the
    // empty check covers a callback that drains the queue itself.
    while (count-- > 0 && !_queue.empty()) {
        Entry entry = std::move(_queue.front());
        _queue.pop_front();
        auto run = [&entry] {
            if (entry.Item) {
                entry.Item->Run();
            } else {
                entry.Callback();
            }
        };
        if (!onError) {
            run();
            continue;
        }
        try {
            run();
        } catch (...) {
            onError(std::current_exception());
        }
    }
}

IWorkQueue& MainThread::Queue() {
    if (!installed) {
        throw InvalidOperationError("No main-thread work queue is installed.");
    }
    return *installed;
}

bool MainThread::HasQueue() {
    return installed != nullptr;
}
void MainThread::SetQueue(IWorkQueue* queue) {
    installed = queue;
}

// Scopes may nest, but must end in reverse order, since each restores the pointer it found.
ScopedWorkQueue::ScopedWorkQueue(IWorkQueue& queue) : _previous(installed) {
    installed = &queue;
}
ScopedWorkQueue::~ScopedWorkQueue() {
    installed = _previous;
}

} // namespace vanta
