#pragma once
#include "platform/core/Event.h"

#include <cstdint>

namespace korvane::tessel::network {

class ITimeoutModule {
public:
    virtual ~ITimeoutModule() = default;
    virtual vanta::Event<>& OnTimeout() = 0;
    // Milliseconds.
    virtual std::uint32_t Timeout() const = 0;
    virtual void SetTimeout(std::uint32_t milliseconds) = 0;
    // Checks the time first when active, so reading it can end the wait.
    virtual bool TimeoutReached() = 0;
    virtual bool Active() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;
};

} // namespace korvane::tessel::network
