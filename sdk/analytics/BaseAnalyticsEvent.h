#pragma once
// The common part of every event: its type and its ordered parameters, starting with "type" and
// the protocol version "v".
#include "sdk/analytics/IAnalyticsEvent.h"

#include <string>

namespace korvane::tessel::analyticssystem {

class BaseAnalyticsEvent : public IAnalyticsEvent {
public:
    // An empty type raises ArgumentNullError named "type can not be null or emprty!".
    explicit BaseAnalyticsEvent(std::string type);

    const std::string& EventType() const { return _eventType; }

    // The class name, a space, then "key:value:postfix;" for every parameter.
    std::string ToString() const override;
    const AnalyticsEventParameters& EventParameters() const override { return _eventParameters; }

protected:
    // The class name ToString starts with.
    virtual std::string ClassName() const = 0;
    // Stores without any rule. An existing key is replaced in place with canOverride and raises
    // AnalyticsEventParameterAlreadyExistsException without it.
    void AddRAWEventParameter(std::string key, AnalyticsEventValue value, std::string postfix,
                              bool canOverride);

private:
    std::string _eventType;
    AnalyticsEventParameters _eventParameters;
};

} // namespace korvane::tessel::analyticssystem
