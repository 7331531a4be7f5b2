/*
 * An error type that lets handlers catch a cancelled request apart from other vanta::Error kinds.
 */
#pragma once
#include "platform/core/Errors.h"

#include <string>

namespace korvane::tessel::network {

class RequestCanceledException : public vanta::Error {
public:
    explicit RequestCanceledException(const std::string& message = "The request was canceled.")
        : vanta::Error(message) {}
};

} // namespace korvane::tessel::network
