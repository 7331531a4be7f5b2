#pragma once
// Writes events to the engine console instead of sending them.
#include "sdk/analytics/IAnalyticsBackend.h"

namespace korvane::tessel::analyticssystem {

class DebugLogAnalyticsBackend : public IAnalyticsBackend {
public:
    // Logs the event's text form and returns the shared completed task.
    zelotasks::IZeloTaskPtr<> RegisterEvent(IAnalyticsEventPtr iEvent) override;
};

} // namespace korvane::tessel::analyticssystem
