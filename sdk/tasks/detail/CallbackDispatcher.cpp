#include "sdk/tasks/detail/CallbackDispatcher.h"

#include "sdk/tasks/IZeloTask.h"

#include <vector>

namespace korvane::tessel::zelotasks::detail {

namespace {

struct PendingList {
    IZeloTask<void>* source; // one reference held while listed
    CallbackNode* head;
};

thread_local std::vector<PendingList> t_lists;
thread_local int t_runningDispatches = 0;

void ReleaseList(PendingList list) {
    for (CallbackNode* node = list.head; node;) {
        CallbackNode* next = node->Next;
        node->Fire(*list.source, false);
        node = next;
    }
    list.source->ReleaseRef();
}

} // namespace

void CallbackDispatcher::Run(IZeloTask<void>& source, CallbackNode* head, DispatchMode mode) {
    source.AddRef();
    if (mode == DispatchMode::Tail && t_runningDispatches > 0) {
        t_lists.push_back({&source, head});
        return;
    }
    const std::size_t base = t_lists.size();
    t_lists.push_back({&source, head});
    ++t_runningDispatches;
    try {
        while (t_lists.size() > base) {
            PendingList& top = t_lists.back();
            if (!top.head) {
                IZeloTask<void>* done = top.source;
                t_lists.pop_back();
                done->ReleaseRef();
                continue;
            }
            CallbackNode* node = top.head;
            top.head = node->Next;
            node->Next = nullptr;
            IZeloTask<void>& completed = *top.source;
            const bool resolved = completed.Status() == ZeloTaskStatus::Resolved;
            node->Fire(completed, resolved ? node->OnDone : node->OnFail);
        }
    } catch (...) {
        // The error stops every list this dispatch runs, as it would unwind nested invocations.
        while (t_lists.size() > base) {
            PendingList list = t_lists.back();
            t_lists.pop_back();
            ReleaseList(list);
        }
        --t_runningDispatches;
        throw;
    }
    --t_runningDispatches;
}

} // namespace korvane::tessel::zelotasks::detail
