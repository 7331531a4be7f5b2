/*
 * Carries a message together with the error behind it, held as an exception_ptr that is null when
 * the creator passes no cause.
 */
#pragma once
#include "platform/core/Errors.h"

#include <exception>
#include <string>

namespace korvane::tessel::network {

class IDDuplicationException : public vanta::Error {
public:
    explicit IDDuplicationException(const std::string& message, std::exception_ptr inner = nullptr)
        : vanta::Error(message), _inner(std::move(inner)) {}
    const std::exception_ptr& InnerError() const { return _inner; }

private:
    std::exception_ptr _inner;
};

} // namespace korvane::tessel::network
