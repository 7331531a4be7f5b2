#pragma once
// The remote log client's own errors.
#include "platform/core/Errors.h"

#include <exception>
#include <string>

namespace korvane::tessel::vexil {

class VexilException : public vanta::Error {
public:
    const std::exception_ptr& InnerException() const { return _inner; }

protected:
    explicit VexilException(const std::string& message, std::exception_ptr inner = nullptr)
        : vanta::Error(message), _inner(std::move(inner)) {}

private:
    std::exception_ptr _inner;
};

// The service answered with a failure status.
class VexilSendException : public VexilException {
public:
    explicit VexilSendException(const std::string& message) : VexilException(message) {}
};

// A body is larger than the configured limit while the configuration asks to fail.
class LogTooLongException : public VexilException {
public:
    explicit LogTooLongException(const std::string& message) : VexilException(message) {}
};

} // namespace korvane::tessel::vexil
