/*
 * Joins a collection of tasks into one that completes after the last of them. Init counts each
 * element and either settles it at once or hooks a node into its callback list; the node's Fire
 * later reports the outcome. Both paths end in CheckCompletion, which drops the shared count and,
 * at the last drop, picks success, a single cancellation or an aggregate of the errors.
 */
#include "sdk/tasks/detail/WhenAllZeloTask.h"

#include "sdk/tasks/detail/IsCancellation.h"
#include "sdk/tasks/detail/TaskAccess.h"

#include <algorithm>

namespace korvane::tessel::zelotasks::detail {

IZeloTaskPtr<> WhenAllZeloTask::Create(const std::vector<IZeloTaskPtr<>>& tasksCollection,
                                       CancellationStrategy strategy) {
    auto* task = new WhenAllZeloTask(tasksCollection.size(), strategy);
    IZeloTaskPtr<> result(task);
    task->Init(tasksCollection);
    return result;
}

WhenAllZeloTask::WhenAllZeloTask(std::size_t count, CancellationStrategy strategy)
    : _strategy(strategy), _nodes(count ? std::make_unique<ElementNode[]>(count) : nullptr) {}

void WhenAllZeloTask::Init(const std::vector<IZeloTaskPtr<>>& tasksCollection) {
    for (std::size_t i = 0; i < tasksCollection.size(); ++i) {
        const IZeloTaskPtr<>& element = tasksCollection[i];
        if (!element) {
            // The elements before it stay subscribed.
            throw vanta::ArgumentError("One of the tasks is null", "tasksCollection");
        }
        // Counted before its outcome is handled, since CheckCompletion takes one off again. A lone
        // resolved element moves the count from 1 to 2 and back to 1.
        ++_waitingCount;
        switch (element->Status()) {
        case ZeloTaskStatus::Pending:
            _nodes[i].Owner = this;
            // The node lies in this task's array, so the task must outlive the registration; Fire
            // adopts this reference.
            AddRef();
            TaskAccess::Append(*element, &_nodes[i]);
            break;
        case ZeloTaskStatus::Rejected:
            CompleteWithError(element->Error(), DispatchMode::Now);
            break;
        case ZeloTaskStatus::Resolved:
            _allFailed = false;
            CheckCompletion(DispatchMode::Now);
            break;
        }
    }
    // Gives back the count's initial one. Until here no element can complete the whole, however
    // many were already done; with an empty collection this call resolves the task.
    CheckCompletion(DispatchMode::Now);
}

void WhenAllZeloTask::ElementNode::Fire(IZeloTask<void>& source, bool run) {
    // Keeps the owner, and with it this node, alive until Fire returns.
    auto registration = ZeloTaskPtr<WhenAllZeloTask>::Adopt(Owner);
    if (!run) {
        // An element that can no longer complete means the whole never will.
        if (Owner->Status() == ZeloTaskStatus::Pending) {
            Owner->ReleaseCallbacks();
        }
        return;
    }
    if (source.Status() == ZeloTaskStatus::Resolved) {
        Owner->CompleteSuccess(DispatchMode::Tail);
    } else {
        Owner->CompleteWithError(source.Error(), DispatchMode::Tail);
    }
}

void WhenAllZeloTask::CompleteSuccess(DispatchMode mode) {
    // Cleared before the check, which may read it to choose the kind of rejection.
    _allFailed = false;
    CheckCompletion(mode);
}

void WhenAllZeloTask::CompleteWithError(std::exception_ptr error, DispatchMode mode) {
    // The second error goes before the first; later ones follow in arrival order.
    if (_error.size() == 1) {
        // Errors e1, e2, e3 arriving in turn end up as e2, e1, e3.
        _error.insert(_error.begin(), std::move(error));
    } else {
        _error.push_back(std::move(error));
    }
    CheckCompletion(mode);
}

// PartCancel allows folding even when some elements succeeded, FullCancel only when none did. The
// caller also requires that each error be a cancellation.
bool WhenAllZeloTask::MayFoldCancellations() const {
    return _strategy == CancellationStrategy::PartCancel ||
           (_strategy == CancellationStrategy::FullCancel && _allFailed);
}

void WhenAllZeloTask::CheckCompletion(DispatchMode mode) {
    // The count drops even when the task was completed early, for example by Dispose; the status
    // test then keeps late elements from completing it twice.
    const std::int32_t before = _waitingCount--;
    if (Status() != ZeloTaskStatus::Pending || before != 1) {
        return;
    }
    if (_error.empty()) {
        Resolve(mode);
        return;
    }
    if (MayFoldCancellations() && std::all_of(_error.begin(), _error.end(), IsCancellation)) {
        Reject(std::make_exception_ptr(vanta::TaskCanceledError()), mode);
        return;
    }
    Reject(std::make_exception_ptr(vanta::AggregateError(_error)), mode);
}

} // namespace korvane::tessel::zelotasks::detail
