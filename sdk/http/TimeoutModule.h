/*
 * The ready-to-use timeout: it makes the protected base constructor available and keeps the empty
 * start and stop hooks.
 */
#pragma once
#include "sdk/http/TimeoutModuleBase.h"

namespace korvane::tessel::network {

class TimeoutModule : public TimeoutModuleBase {
public:
    TimeoutModule(std::shared_ptr<ITickProvider> tickProvider, std::shared_ptr<IDateProvider> timeProvider)
        : TimeoutModuleBase(std::move(tickProvider), std::move(timeProvider)) {}
};

} // namespace korvane::tessel::network
