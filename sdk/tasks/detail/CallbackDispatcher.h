#pragma once
// Runs the callbacks of completed tasks. Completion is depth-first: the callbacks of a task that
// completes inside a callback run before the next callback of the outer task. A completion done
// as the last step of a library callback (a continuation adopting an outcome, an async method
// returning) is stacked on the running dispatch instead of nesting a new one: the order is the
// same, and a chain of any length runs in constant stack depth.
#include "sdk/tasks/ZeloTaskPtr.h"
#include "sdk/tasks/detail/CallbackNode.h"

namespace korvane::tessel::zelotasks::detail {

enum class DispatchMode {
    Now, // the caller goes on after this call and expects every callback to have run
    // The caller is a library callback, run by a dispatch, that returns right after this call:
    // the callbacks join that dispatch. (A callback served at once, outside any dispatch, belongs
    // to a task no one else can see yet, so it never completes a task that has callbacks.)
    Tail,
};

class CallbackDispatcher {
public:
    // Runs the list of the completed `source` (registration order). When a callback throws, the
    // callbacks after it are released without running and the error propagates.
    static void Run(IZeloTask<void>& source, CallbackNode* head, DispatchMode mode);
    // Lets go of the registrations of a pending task that nothing can complete any more. A release
    // that leads to another (a continuation of that task) runs after it rather than inside it, so
    // a chain of any length is released in constant stack depth.
    static void ReleaseUnrun(IZeloTask<void>& task);
    // The same for a task being destroyed, whose registrations go at once.
    static void ReleaseUnrunNow(IZeloTask<void>& task);

    // A task keeps its registrations newest first; they run oldest first.
    static CallbackNode* OldestFirst(CallbackNode* newestFirst) {
        if (!newestFirst->Next) {
            return newestFirst;
        }
        CallbackNode* oldestFirst = nullptr;
        while (newestFirst) {
            CallbackNode* next = newestFirst->Next;
            newestFirst->Next = oldestFirst;
            oldestFirst = newestFirst;
            newestFirst = next;
        }
        return oldestFirst;
    }

private:
    static void RunLists(IZeloTask<void>& source, CallbackNode* head, IZeloTask<void>* base);
    static void ReleaseStacked(IZeloTask<void>* base);
};

} // namespace korvane::tessel::zelotasks::detail
