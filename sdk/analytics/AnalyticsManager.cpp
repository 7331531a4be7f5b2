/*
 * Completes an event and passes it to the backend inside a coroutine. The required parameters go
 * in first, then the common ones in list order, and only then is the event registered, so the
 * backend receives it complete.
 */
#include "sdk/analytics/AnalyticsManager.h"

#include "platform/core/Errors.h"
#include "sdk/analytics/AnalyticsExceptions.h"

namespace korvane::tessel::analyticssystem {

using zelotasks::IZeloTaskPtr;

AnalyticsManager::AnalyticsManager(AnalyticsConfigPtr config, IAnalyticsBackendPtr backend)
    : _config(std::move(config)), _analyticsBackend(std::move(backend)) {
    if (!_config) {
        throw vanta::ArgumentNullError("config");
    }
    if (!_analyticsBackend) {
        throw vanta::ArgumentNullError("backend");
    }
}

IZeloTaskPtr<> AnalyticsManager::SendEvent(IAnalyticsEventPtr analyticsEvent) {
    if (!analyticsEvent) {
        throw vanta::ArgumentNullError("analyticsEvent");
    }
    analyticsEvent->SetRequiredParamerters(_config->Project(), _config->Environment(),
                                           _config->BuildVersion());
    // Stays outside the try block, so an error from one of these callbacks is not reported as a
    // backend failure.
    for (const auto& addCommon : _commonEventParameters) {
        addCommon(*analyticsEvent);
    }
    std::exception_ptr failure;
    try {
        auto sending = _analyticsBackend->RegisterEvent(analyticsEvent);
        co_await sending;
    } catch (...) {
        // Keeps the original error alive after the handler has ended, so it can be wrapped below.
        failure = std::current_exception();
    }
    if (failure) {
        throw AnalyticsFailedToSendEventException("Analytics backend failed to send event!", failure);
    }
}

} // namespace korvane::tessel::analyticssystem
