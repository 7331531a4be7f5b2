#pragma once
#include "platform/core/Event.h"

namespace korvane::tessel::network {

// Raises OnTick once per tick of its owner (a frame, for instance).
class ITickProvider {
public:
    virtual ~ITickProvider() = default;
    virtual vanta::Event<>& OnTick() = 0;
};

} // namespace korvane::tessel::network
