#pragma once
// Adds project, version, environment and the common parameters to an event and hands it to the
// backend. Failures reject the returned task; nothing is raised to the caller.
#include "sdk/analytics/AnalyticsConfig.h"
#include "sdk/analytics/IAnalyticsBackend.h"
#include "sdk/analytics/IAnalyticsManager.h"

namespace korvane::tessel::analyticssystem {

class AnalyticsManager : public IAnalyticsManager {
public:
    // ArgumentNullError naming "config" or "backend".
    AnalyticsManager(AnalyticsConfigPtr config, IAnalyticsBackendPtr backend);

    std::vector<CommonEventParameter>& CommonEventParameters() override { return _commonEventParameters; }
    // Validation errors reject the task as they are; backend failures as
    // AnalyticsFailedToSendEventException around them.
    zelotasks::IZeloTaskPtr<> SendEvent(IAnalyticsEventPtr analyticsEvent) override;

private:
    AnalyticsConfigPtr _config;
    IAnalyticsBackendPtr _analyticsBackend;
    std::vector<CommonEventParameter> _commonEventParameters;
};

} // namespace korvane::tessel::analyticssystem
