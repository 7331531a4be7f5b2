#pragma once
#include "sdk/tasks/detail/CallbackDispatcher.h"
#include "sdk/tasks/detail/IZeloTaskDecl.h"

namespace korvane::tessel::zelotasks::detail {

struct TaskAccess {
    // Appends `node` to a task known to be pending.
    static void Append(IZeloTask<void>& task, CallbackNode* node) { task.AddCallback(node); }
};

} // namespace korvane::tessel::zelotasks::detail
