#pragma once
#include "sdk/tasks/detail/CallbackDispatcher.h"
#include "sdk/tasks/detail/IZeloTaskDecl.h"

namespace korvane::tessel::zelotasks::detail {

struct TaskAccess {
    // Appends `node` to a task known to be pending.
    static void Append(IZeloTask<void>& task, CallbackNode* node) { task.AddCallback(node); }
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
