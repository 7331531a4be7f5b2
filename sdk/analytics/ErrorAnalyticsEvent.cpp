/*
 * Turns an exception or a free text into parameters of an error event. Both setters return the
 * event so calls can be chained, and both add without override, so neither "stack_head" nor
 * "descr" is meant to be set twice.
 */
#include "sdk/analytics/ErrorAnalyticsEvent.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Utf.h"
#include "sdk/utils/ErrorDetails.h"

namespace korvane::tessel::analyticssystem {

using C = AnalyticsConstants;

ErrorAnalyticsEvent& ErrorAnalyticsEvent::SetException(const std::exception& error) {
    SetSubEnvironment(utils::ErrorDetails::TypeName(error));
    std::string stackHead;
    if (auto stackTrace = utils::ErrorDetails::StackTrace(error)) {
        // The line break itself is dropped: "a\nb\nc" gives "ab", and a trace of one line is taken
        // whole.
        const auto firstEnd = stackTrace->find('\n');
        stackHead = stackTrace->substr(0, firstEnd);
        if (firstEnd != std::string::npos) {
            const auto secondEnd = stackTrace->find('\n', firstEnd + 1);
            stackHead += stackTrace->substr(
                firstEnd + 1, secondEnd == std::string::npos ? std::string::npos : secondEnd - firstEnd - 1);
        }
    } else {
        vanta::ConsoleLog::LogError("exception.StackTrace is null!");
    }
    // Stored even when there is no trace, then with an empty value; the raw add applies no length
    // limit.
    AddRAWEventParameter(std::string(C::StackHeadKey), std::move(stackHead),
                         std::string(C::SPECIALDictionaryProject32Postfix), false);
    return *this;
}

ErrorAnalyticsEvent& ErrorAnalyticsEvent::SetDescription(const std::string& description) {
    // Cut before the add, so a longer text is shortened first.
    AddStringParameter(std::string(C::DescrKey), vanta::TruncateToUtf16Length(description, 500),
                       Rules::StringPostfixTypeLimit::LongString, false);
    return *this;
}

} // namespace korvane::tessel::analyticssystem
