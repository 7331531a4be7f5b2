/*
 * Reports errors as exception pointers through an event, so a handler can rethrow the original
 * exception.
 */
#pragma once
#include "platform/core/Event.h"

#include <exception>

namespace korvane::tessel::network {

class IErrorSource {
public:
    virtual ~IErrorSource() = default;
    virtual vanta::Event<std::exception_ptr>& OnError() = 0;
};

} // namespace korvane::tessel::network
