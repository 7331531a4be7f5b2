#pragma once
#include "platform/core/Errors.h"

#include <string>

namespace korvane::tessel::network {

// For users of the timeout module; nothing here raises it.
class RequestTimeoutException : public vanta::Error {
public:
    explicit RequestTimeoutException(const std::string& message = "The request timed out.")
        : vanta::Error(message) {}
};

} // namespace korvane::tessel::network
