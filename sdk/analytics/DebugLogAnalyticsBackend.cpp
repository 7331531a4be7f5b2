/*
 * Prints an event's text form and hands back an already completed task, so a caller has nothing to
 * wait for.
 */
#include "sdk/analytics/DebugLogAnalyticsBackend.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

namespace korvane::tessel::analyticssystem {

zelotasks::IZeloTaskPtr<> DebugLogAnalyticsBackend::RegisterEvent(IAnalyticsEventPtr iEvent) {
    // Raised directly to the caller, not through the task.
    if (!iEvent) {
        throw vanta::ArgumentNullError("iEvent");
    }
    vanta::ConsoleLog::Log(iEvent->ToString());
    return zelotasks::ZeloTasksUtilities::CompletedTask();
}

} // namespace korvane::tessel::analyticssystem
