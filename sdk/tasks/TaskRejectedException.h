#pragma once
#include "platform/core/Errors.h"

#include <exception>
#include <string>

namespace korvane::tessel::zelotasks {

// A cancellation kind, so that a task rejected without a reason is treated as cancelled.
class TaskRejectedException : public vanta::OperationCanceledError {
public:
    explicit TaskRejectedException(const std::string& message) : vanta::OperationCanceledError(message) {}
    TaskRejectedException(const std::string& message, std::exception_ptr inner)
        : vanta::OperationCanceledError(message), _inner(std::move(inner)) {}
    const std::exception_ptr& InnerError() const { return _inner; }

private:
    std::exception_ptr _inner;
};

} // namespace korvane::tessel::zelotasks
