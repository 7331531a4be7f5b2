#pragma once
// The wire form of one event: a compact JSON object whose keys are the parameter names joined
// with their postfixes, in the event's order.
#include "sdk/analytics/IAnalyticsEvent.h"

#include <string>

namespace korvane::tessel::analyticssystem {

class AnalyticsEventSerializer {
public:
    // Two parameters whose joined keys are equal raise ArgumentError.
    static std::string SerializeEvent(const IAnalyticsEvent& evt);
    // Appends the same text to `out`.
    static void AppendEvent(std::string& out, const IAnalyticsEvent& evt);
};

} // namespace korvane::tessel::analyticssystem
