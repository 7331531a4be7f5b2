#pragma once
// A validated event of type "errors" that describes an error.
#include "sdk/analytics/ValidatedAnalyticsEvent.h"

#include <exception>
#include <string>

namespace korvane::tessel::analyticssystem {

class ErrorAnalyticsEvent : public ValidatedAnalyticsEvent {
public:
    ErrorAnalyticsEvent() : ValidatedAnalyticsEvent("errors") {}

    // The error's type name as sub-environment and the head of its stack trace (first line and
    // second line run together) as "stack_head"; a missing trace is reported to the console.
    ErrorAnalyticsEvent& SetException(const std::exception& error);
    // The first 500 characters of the text as "descr".
    ErrorAnalyticsEvent& SetDescription(const std::string& description);

protected:
    std::string ClassName() const override { return "ErrorAnalyticsEvent"; }
};

} // namespace korvane::tessel::analyticssystem
