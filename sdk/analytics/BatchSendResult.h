#pragma once
// What a batch send delivered: the events that did not arrive and the error that stopped it.
#include "sdk/analytics/IAnalyticsEvent.h"

#include <exception>
#include <vector>

namespace korvane::tessel::analyticssystem {

struct BatchSendResult {
    // Success: nothing failed.
    BatchSendResult() = default;
    BatchSendResult(std::vector<IAnalyticsEventPtr> failedEvents, std::exception_ptr exception)
        : FailedEvents(std::move(failedEvents)), Exception(std::move(exception)) {}

    std::vector<IAnalyticsEventPtr> FailedEvents;
    std::exception_ptr Exception;

    bool IsSuccess() const { return FailedEvents.empty() && !Exception; }
};

} // namespace korvane::tessel::analyticssystem
