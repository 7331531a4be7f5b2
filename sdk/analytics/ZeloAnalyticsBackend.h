#pragma once
// Posts events to the statistics endpoint: one event per request, or many per request in
// size-limited batches. Every request body is a JSON array of event objects, as "text/plain".
#include "sdk/analytics/AnalyticsConfig.h"
#include "sdk/analytics/IAnalyticsBackend.h"
#include "sdk/analytics/IAnalyticsBatchBackend.h"
#include "sdk/http/HttpRequest.h"
#include "sdk/http/HttpResponse.h"
#include "sdk/http/IRequestResponseManager.h"

#include <memory>
#include <string>

namespace korvane::tessel::analyticssystem {

using HttpManager = network::IRequestResponseManager<network::HttpRequestPtr, network::HttpResponsePtr>;
using HttpManagerPtr = std::shared_ptr<HttpManager>;

class ZeloAnalyticsBackend : public IAnalyticsBackend, public IAnalyticsBatchBackend {
public:
    // ArgumentNullError naming "config" or "httpManager".
    ZeloAnalyticsBackend(AnalyticsConfigPtr config, HttpManagerPtr httpManager);

    // A missing event raises ArgumentNullError naming "iEvent"; send failures reject the task.
    zelotasks::IZeloTaskPtr<> RegisterEvent(IAnalyticsEventPtr iEvent) override;
    // Never rejects: the events not delivered and the error are in the result.
    zelotasks::IZeloTaskPtr<BatchSendResult> RegisterEvents(std::vector<IAnalyticsEventPtr> events) override;

private:
    // The sends outlive neither the configuration nor the connection, but may outlive the backend:
    // they hold what they need and never touch the backend once started.
    using WeakHttpManager = std::weak_ptr<HttpManager>;
    static zelotasks::IZeloTaskPtr<> SendData(AnalyticsConfigPtr config, WeakHttpManager httpManager,
                                              std::string data);
    static zelotasks::IZeloTaskPtr<>
    RegisterEventInternal(AnalyticsConfigPtr config, WeakHttpManager httpManager, IAnalyticsEventPtr iEvent);
    static zelotasks::IZeloTaskPtr<BatchSendResult>
    RegisterEventsInternal(AnalyticsConfigPtr config, WeakHttpManager httpManager,
                           std::vector<IAnalyticsEventPtr> events);

    AnalyticsConfigPtr _config;
    HttpManagerPtr _httpManagerNew;
};

} // namespace korvane::tessel::analyticssystem
