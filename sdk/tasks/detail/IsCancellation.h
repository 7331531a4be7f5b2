#pragma once
#include "platform/core/Errors.h"

#include <exception>

namespace korvane::tessel::zelotasks::detail {

// Cancellation errors include TaskRejectedException, a task rejected without a reason.
inline bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const vanta::OperationCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace korvane::tessel::zelotasks::detail
