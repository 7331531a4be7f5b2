#pragma once
// Completes events with what every event carries and sends them.
#include "sdk/analytics/IAnalyticsEvent.h"
#include "sdk/tasks/IZeloTask.h"

#include <functional>
#include <vector>

namespace korvane::tessel::analyticssystem {

using CommonEventParameter = std::function<void(IAnalyticsEvent&)>;

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    // Steps run on every event after the required parameters, in list order.
    virtual std::vector<CommonEventParameter>& CommonEventParameters() = 0;
    virtual zelotasks::IZeloTaskPtr<> SendEvent(IAnalyticsEventPtr analyticsEvent) = 0;
};

} // namespace korvane::tessel::analyticssystem
