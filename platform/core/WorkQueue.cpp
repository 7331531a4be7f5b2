/*
 * Keeps posted work in a first-in, first-out queue that Drain empties one batch at a time. An
 * entry leaves the queue before it runs or is dropped, so work that posts again meets a consistent
 * queue.
 */
#include "WorkQueue.h"

namespace vanta {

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
    // Only the pointer is kept: the item must live until it is run or dropped.
    _queue.push_back({{}, &item});
}

void FrameWorkQueue::Drain(const std::function<void(std::exception_ptr)>& onError) {
    // The count is fixed here: with 3 entries queued, one posted by the first waits as the fourth.
    // The empty check covers a callback that drains the queue itself.
    std::size_t count = _queue.size();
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
    return Installed<IWorkQueue>::Require("No main-thread work queue is installed.");
}

} // namespace vanta
