/*
 * Builds and throws the errors of a task used in the wrong state; no function here returns to its
 * caller.
 */
#include "sdk/tasks/detail/TaskStatusErrors.h"

#include "platform/core/Errors.h"
#include "sdk/tasks/IZeloTask.h"

#include <string>

namespace korvane::tessel::zelotasks::detail {

void ThrowStatusMismatch(ZeloTaskStatus expected, ZeloTaskStatus actual) {
    throw vanta::InvalidOperationError(std::string("Expect Task state: ") + ToString(expected) +
                                       " but was: " + ToString(actual));
}

void ThrowNoResult(const IZeloTask<void>& task) {
    // Throws the task's own error if it has one, so the line below is reached only without one.
    task.ThrowIfError();
    throw vanta::InvalidOperationError("Cannot get result in pending status");
}

void ThrowNullTask() {
    throw vanta::NullReferenceError();
}

} // namespace korvane::tessel::zelotasks::detail
