#include "sdk/tasks/detail/CallbackDispatcher.h"

#include "sdk/tasks/IZeloTask.h"

#include <vector>

namespace korvane::tessel::zelotasks::detail {

namespace {

// A list stacked by a tail completion while a dispatch runs.
struct PendingList {
    IZeloTask<void>* source; // one reference held while listed
    CallbackNode* head;
    bool resolved;
};

thread_local std::vector<PendingList> t_lists;
thread_local int t_runningDispatches = 0;

bool IsResolved(const IZeloTask<void>& source) {
    return source.Status() == ZeloTaskStatus::Resolved;
}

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

} // namespace

void CallbackDispatcher::Run(IZeloTask<void>& source, CallbackNode* head, DispatchMode mode) {
    if (mode == DispatchMode::Tail && t_runningDispatches > 0) {
        source.AddRef();
        t_lists.push_back({&source, head, IsResolved(source)});
        return;
    }
    // The list of this call stays here; lists stacked while it runs sit above `base` and run
    // before its next node, which keeps completion depth-first.
    const ZeloTaskPtr<IZeloTask<void>> keep(&source);
    const bool resolved = IsResolved(source);
    std::vector<PendingList>& lists = t_lists;
    const std::size_t base = lists.size();
    ++t_runningDispatches;
    try {
        for (;;) {
            if (lists.size() > base) {
                PendingList& top = lists.back();
                if (!top.head) {
                    IZeloTask<void>* done = top.source;
                    lists.pop_back();
                    done->ReleaseRef();
                    continue;
                }
                IZeloTask<void>& completed = *top.source;
                const bool topResolved = top.resolved;
                CallbackNode* node = PopFront(top.head);
                node->Fire(completed, topResolved ? node->OnDone : node->OnFail);
                continue;
            }
            if (!head) {
                break;
            }
            CallbackNode* node = PopFront(head);
            node->Fire(source, resolved ? node->OnDone : node->OnFail);
        }
    } catch (...) {
        // The error stops every list this dispatch runs, as it would unwind nested invocations.
        while (lists.size() > base) {
            PendingList list = lists.back();
            lists.pop_back();
            ReleaseList(*list.source, list.head);
            list.source->ReleaseRef();
        }
        ReleaseList(source, head);
        --t_runningDispatches;
        throw;
    }
    --t_runningDispatches;
}

} // namespace korvane::tessel::zelotasks::detail
