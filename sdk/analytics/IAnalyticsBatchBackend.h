#pragma once
// Delivers many events in size-limited messages; failures are reported in the result.
#include "sdk/analytics/BatchSendResult.h"
#include "sdk/tasks/IZeloTask.h"

#include <vector>

namespace korvane::tessel::analyticssystem {

class IAnalyticsBatchBackend {
public:
    virtual ~IAnalyticsBatchBackend() = default;
    virtual zelotasks::IZeloTaskPtr<BatchSendResult>
    RegisterEvents(std::vector<IAnalyticsEventPtr> events) = 0;
};

} // namespace korvane::tessel::analyticssystem
