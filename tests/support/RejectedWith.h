#pragma once
// Whether a task finished rejected with an error of type TError or one derived from it.
#include "sdk/tasks/IZeloTask.h"

#include <exception>

namespace korvane::tessel::testing {

// Whether a captured error is of type TError or one derived from it.
template <typename TError> bool IsKind(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TError&) {
        return true;
    } catch (...) {
        return false;
    }
}

template <typename TError, typename TTask> bool RejectedWith(const TTask& task) {
    return task->Status() == zelotasks::ZeloTaskStatus::Rejected && IsKind<TError>(task->Error());
}

} // namespace korvane::tessel::testing
