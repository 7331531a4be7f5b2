#include "sdk/analytics/BaseAnalyticsEvent.h"

#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/analytics/AnalyticsExceptions.h"

namespace korvane::tessel::analyticssystem {

BaseAnalyticsEvent::BaseAnalyticsEvent(std::string type) : _eventType(std::move(type)) {
    // Tests the member, because the argument has already been moved from.
    if (_eventType.empty()) {
        throw vanta::ArgumentNullError("type can not be null or emprty!");
    }
    // Room for what a typical event ends with: its own, the required and the common parameters.
    _eventParameters.Reserve(16);
    // Both keys are taken from here on: a later raw add of either without canOverride raises.
    _eventParameters.Put({std::string(AnalyticsConstants::TypeKey), _eventType, ""});
    _eventParameters.Put({std::string(AnalyticsConstants::StatVersionKey),
                          std::string(AnalyticsConstants::StatVersionValue), ""});
}

std::string BaseAnalyticsEvent::ToString() const {
    std::string text = ClassName() + " ";
    for (const auto& parameter : _eventParameters) {
        // An empty postfix keeps its colon, so key k with value 1 reads "k:1:;".
        text += parameter.Key + ":" + parameter.Value.ToString() + ":" + parameter.Postfix + ";";
    }
    return text;
}

void BaseAnalyticsEvent::AddRAWEventParameter(std::string key, AnalyticsEventValue value, std::string postfix,
                                              bool canOverride) {
    if (key.empty()) {
        throw vanta::ArgumentNullError("key can not be null or emprty!");
    }
    if (!canOverride) {
        if (const AnalyticsEventParameter* existing = _eventParameters.Find(key)) {
            throw AnalyticsEventParameterAlreadyExistsException(key,
                                                                vanta::QuoteForLog(existing->ToString()));
        }
    }
    _eventParameters.Put(AnalyticsEventParameter(std::move(key), std::move(value), std::move(postfix)));
}

} // namespace korvane::tessel::analyticssystem
