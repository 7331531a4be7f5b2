#pragma once
#include "sdk/tasks/detail/CallbackDispatcher.h"
#include "sdk/tasks/detail/IZeloTaskDecl.h"

namespace korvane::tessel::zelotasks::detail {

struct TaskAccess {
    // Registers `node` on `task`: appended while pending, fired at once when completed.
    static void Register(IZeloTask<void>& task, CallbackNode* node, DispatchMode mode) {
        if (task.Status() == ZeloTaskStatus::Pending) {
            task.AddCallback(node);
            return;
        }
        node->Next = nullptr;
        CallbackDispatcher::Run(task, node, mode);
    }
};

} // namespace korvane::tessel::zelotasks::detail
