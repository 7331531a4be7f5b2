#include "sdk/tasks/detail/CallbackDispatcher.h"

#include "sdk/tasks/IZeloTask.h"

#include <utility>
#include <vector>

namespace korvane::tessel::zelotasks::detail {

namespace {

// The lists stacked by tail completions while a dispatch runs: the completed tasks themselves,
// each holding its remaining callbacks and one reference while stacked. Plain data, so reaching
// it costs no thread-local set-up.
constinit thread_local IZeloTask<void>* t_stacked = nullptr;

void ReleaseList(IZeloTask<void>& source, CallbackNode* head) {
    for (CallbackNode* node = head; node;) {
        CallbackNode* next = node->Next;
        node->Fire(source, false);
        node = next;
    }
}

// Detaches the first node of a list, so that the callback it runs sees it unlinked.
CallbackNode* PopFront(CallbackNode*& head) {
    CallbackNode* node = head;
    head = node->Next;
    node->Next = nullptr;
    return node;
}

void Fire(IZeloTask<void>& source, CallbackNode* node) {
    node->Fire(source, source.Status() == ZeloTaskStatus::Resolved ? node->OnDone : node->OnFail);
}

// Tasks waiting for their registrations to be released, each holding one reference; used only
// when a task can no longer complete.
thread_local std::vector<IZeloTask<void>*> t_toRelease;
thread_local bool t_releasing = false;

} // namespace

void CallbackDispatcher::ReleaseUnrunNow(IZeloTask<void>& task) {
    if (CallbackNode* head = std::exchange(task._head, nullptr)) {
        ReleaseList(task, OldestFirst(head));
    }
}

void CallbackDispatcher::ReleaseUnrun(IZeloTask<void>& task) {
    task.AddRef();
    t_toRelease.push_back(&task);
    if (t_releasing) {
        return;
    }
    t_releasing = true;
    while (!t_toRelease.empty()) {
        const auto released = ZeloTaskPtr<IZeloTask<void>>::Adopt(t_toRelease.back());
        t_toRelease.pop_back();
        ReleaseUnrunNow(*released);
    }
    t_releasing = false;
}

// An error stops every list the dispatch runs, as it would unwind nested invocations.
void CallbackDispatcher::ReleaseStacked(IZeloTask<void>* base) {
    while (t_stacked != base) {
        IZeloTask<void>* top = t_stacked;
        t_stacked = top->_nextStacked;
        const auto stackedReference = ZeloTaskPtr<IZeloTask<void>>::Adopt(top);
        ReleaseList(*top, std::exchange(top->_head, nullptr));
    }
}

// The lists stacked above `base` run before the next node of `head`, which keeps completion
// depth-first.
void CallbackDispatcher::RunLists(IZeloTask<void>& source, CallbackNode* head, IZeloTask<void>* base) {
    try {
        for (;;) {
            if (IZeloTask<void>* top = t_stacked; top != base) {
                CallbackNode* node = PopFront(top->_head);
                if (!top->_head) {
                    // Unstacked before its last callback runs, so a chain of tail completions
                    // keeps the stack one list deep.
                    t_stacked = top->_nextStacked;
                    const auto stackedReference = ZeloTaskPtr<IZeloTask<void>>::Adopt(top);
                    Fire(*top, node);
                } else {
                    Fire(*top, node);
                }
                continue;
            }
            if (!head) {
                return;
            }
            Fire(source, PopFront(head));
        }
    } catch (...) {
        ReleaseStacked(base);
        ReleaseList(source, head);
        throw;
    }
}

void CallbackDispatcher::Run(IZeloTask<void>& source, CallbackNode* head, DispatchMode mode) {
    if (mode == DispatchMode::Tail) {
        source.AddRef();
        source._head = head;
        source._nextStacked = t_stacked;
        t_stacked = &source;
        return;
    }
    const ZeloTaskPtr<IZeloTask<void>> keep(&source);
    IZeloTask<void>* const base = t_stacked;
    if (head->Next) {
        RunLists(source, head, base);
        return;
    }
    // The usual case, one callback (often an awaiting method): no loop unless it stacked lists.
    try {
        Fire(source, head);
    } catch (...) {
        ReleaseStacked(base);
        throw;
    }
    if (t_stacked != base) {
        RunLists(source, nullptr, base);
    }
}

} // namespace korvane::tessel::zelotasks::detail
