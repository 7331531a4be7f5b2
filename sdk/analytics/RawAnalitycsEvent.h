#pragma once
// An event that stores whatever it is given, for events read back from storage.
#include "sdk/analytics/BaseAnalyticsEvent.h"

namespace korvane::tessel::analyticssystem {

class RawAnalitycsEvent : public BaseAnalyticsEvent {
public:
    explicit RawAnalitycsEvent(std::string type) : BaseAnalyticsEvent(std::move(type)) {}

    // Adds "project", "version" with "/pd16" and "env" with "/pd32", none of them overriding.
    void SetRequiredParamerters(const std::string& project, const std::string& environment,
                                const std::string& buildVersion) override;
    void AddEventParameter(std::string key, AnalyticsEventValue value, std::string postfix, bool canOverride);

protected:
    std::string ClassName() const override { return "RawAnalitycsEvent"; }
};

} // namespace korvane::tessel::analyticssystem
