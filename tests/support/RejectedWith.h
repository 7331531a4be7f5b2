#pragma once
// Whether a task finished rejected with an error of type TError or one derived from it.
#include "sdk/tasks/IZeloTask.h"

#include <exception>

namespace korvane::tessel::testing {

template <typename TError, typename TTask> bool RejectedWith(const TTask& task) {
    if (task->Status() != zelotasks::ZeloTaskStatus::Rejected) {
        return false;
    }
    try {
        std::rethrow_exception(task->Error());
    } catch (const TError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace korvane::tessel::testing
