/*
 * TimeoutModuleBase reads its clock through this interface, so the time source can be swapped.
 */
#pragma once
#include "platform/core/DateTime.h"

namespace korvane::tessel::network {

class IDateProvider {
public:
    virtual ~IDateProvider() = default;
    virtual vanta::DateTime GetCurrentTime() = 0;
};

} // namespace korvane::tessel::network
