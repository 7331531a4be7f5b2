/*
 * Completes a task with the outcome of whichever element finishes first. Init walks the
 * collection, letting finished elements decide at once and hooking a node into each pending one.
 * Fire later passes the element to Decide, which ignores all but the first. A count of live
 * registrations shows when no element can decide any more.
 */
#include "sdk/tasks/detail/WhenAnyZeloTask.h"

#include "sdk/tasks/detail/TaskAccess.h"

namespace korvane::tessel::zelotasks::detail {

IZeloTaskPtr<IZeloTaskPtr<>> WhenAnyZeloTask::Create(const std::vector<IZeloTaskPtr<>>& tasks) {
    auto* task = new WhenAnyZeloTask(tasks.size());
    IZeloTaskPtr<IZeloTaskPtr<>> result(task);
    task->Init(tasks);
    return result;
}

WhenAnyZeloTask::WhenAnyZeloTask(std::size_t count)
    : _nodes(count ? std::make_unique<ElementNode[]>(count) : nullptr) {}

// Throws while the task is pending, where the base class would reject it; once completed, the call
// does nothing.
void WhenAnyZeloTask::Dispose() {
    if (Status() == ZeloTaskStatus::Pending) {
        throw vanta::InvalidOperationError("Impossible to reject WhenAnyZeloTask");
    }
}

void WhenAnyZeloTask::Init(const std::vector<IZeloTaskPtr<>>& tasks) {
    // Enumeration goes on after the decision; later elements are subscribed and then ignored.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const IZeloTaskPtr<>& element = tasks[i];
        if (!element) {
            throw vanta::ArgumentError("One of tasks is null", "tasks");
        }
        if (element->Status() == ZeloTaskStatus::Pending) {
            _nodes[i].Owner = this;
            // Held for the node, which lies in this task's array, and adopted by Fire.
            AddRef();
            ++_waiting;
            TaskAccess::Append(*element, &_nodes[i]);
        } else {
            Decide(*element, DispatchMode::Now);
        }
    }
}

void WhenAnyZeloTask::Decide(IZeloTask<void>& element, DispatchMode mode) {
    // Later elements end here; without this test SetValue or Reject would throw on the second one.
    if (Status() != ZeloTaskStatus::Pending) {
        return;
    }
    if (element.Status() == ZeloTaskStatus::Resolved) {
        // The result is the winning element itself, from which the caller reads any value.
        SetValue(IZeloTaskPtr<>(&element), mode);
    } else {
        Reject(element.Error(), mode);
    }
}

void WhenAnyZeloTask::ElementNode::Fire(IZeloTask<void>& source, bool run) {
    // Keeps the owner and this node alive until Fire returns.
    auto registration = ZeloTaskPtr<WhenAnyZeloTask>::Adopt(Owner);
    // Lowered for both outcomes. With two pending elements, the first one dropped takes it from 2
    // to 1 and changes nothing; a second drop reaches 0 and releases the callbacks.
    --Owner->_waiting;
    if (run) {
        Owner->Decide(source, DispatchMode::Tail);
    } else if (Owner->_waiting == 0 && Owner->Status() == ZeloTaskStatus::Pending) {
        // No element is left that could decide.
        Owner->ReleaseCallbacks();
    }
}

} // namespace korvane::tessel::zelotasks::detail
