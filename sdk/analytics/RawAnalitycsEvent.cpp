/*
 * Fills an event without testing keys, values or postfixes: both methods hand their arguments
 * straight to the base class's AddRAWEventParameter.
 */
#include "sdk/analytics/RawAnalitycsEvent.h"

#include "sdk/analytics/AnalyticsConstants.h"

namespace korvane::tessel::analyticssystem {

using C = AnalyticsConstants;

void RawAnalitycsEvent::SetRequiredParamerters(const std::string& project, const std::string& environment,
                                               const std::string& buildVersion) {
    AddRAWEventParameter(std::string(C::ProjectKey), project, "", false);
    AddRAWEventParameter(std::string(C::BuildVersionKey), buildVersion,
                         std::string(C::DictionaryProject16Postfix), false);
    // Added as non-overriding, whereas ValidatedAnalyticsEvent passes true for this same key, so
    // the two classes differ when the environment is set a second time.
    AddRAWEventParameter(std::string(C::EnvironmentKey), environment,
                         std::string(C::SPECIALDictionaryProject32Postfix), false);
}

void RawAnalitycsEvent::AddEventParameter(std::string key, AnalyticsEventValue value, std::string postfix,
                                          bool canOverride) {
    AddRAWEventParameter(std::move(key), std::move(value), std::move(postfix), canOverride);
}

} // namespace korvane::tessel::analyticssystem
