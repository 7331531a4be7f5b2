/*
 * Lets callers send an event without knowing the concrete backend: it takes shared ownership of
 * the event and answers with a task.
 */
#pragma once
// Delivers single events.
#include "sdk/analytics/IAnalyticsEvent.h"
#include "sdk/tasks/IZeloTask.h"

#include <memory>

namespace korvane::tessel::analyticssystem {

class IAnalyticsBackend {
public:
    virtual ~IAnalyticsBackend() = default;
    virtual zelotasks::IZeloTaskPtr<> RegisterEvent(IAnalyticsEventPtr iEvent) = 0;
};

using IAnalyticsBackendPtr = std::shared_ptr<IAnalyticsBackend>;

} // namespace korvane::tessel::analyticssystem
