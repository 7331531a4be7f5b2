#pragma once
// What the analytics manager and backends know of an event.
#include "sdk/analytics/AnalyticsEventParameter.h"

#include <memory>
#include <string>

namespace korvane::tessel::analyticssystem {

class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;
    virtual const AnalyticsEventParameters& EventParameters() const = 0;
    // Adds project, build version and environment just before sending.
    virtual void SetRequiredParamerters(const std::string& project, const std::string& environment,
                                        const std::string& buildVersion) = 0;
    virtual std::string ToString() const = 0;
};

using IAnalyticsEventPtr = std::shared_ptr<IAnalyticsEvent>;

} // namespace korvane::tessel::analyticssystem
