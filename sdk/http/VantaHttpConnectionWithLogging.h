#pragma once
// Decorates any HTTP request manager with a log line per request and per resolved response.
#include "sdk/http/HttpLoggerSettings.h"
#include "sdk/http/HttpRequest.h"
#include "sdk/http/HttpResponse.h"
#include "sdk/http/IRequestResponseManager.h"

#include <memory>

namespace korvane::tessel::network {

class VantaHttpConnectionWithLogging : public IRequestResponseManager<HttpRequestPtr, HttpResponsePtr> {
public:
    using Manager = IRequestResponseManager<HttpRequestPtr, HttpResponsePtr>;

    // Missing settings become the defaults; a missing connection becomes a new VantaHttpConnection.
    explicit VantaHttpConnectionWithLogging(std::shared_ptr<HttpLoggerSettings> logSettings = nullptr,
                                            std::shared_ptr<Manager> existingConnection = nullptr);

    zelotasks::IZeloTaskPtr<HttpResponsePtr> RegisterRequest(HttpRequestPtr request,
                                                             const vanta::CancellationToken& token) override;
    void CancelAllRequests() override;

private:
    std::shared_ptr<HttpLoggerSettings> _logSettings;
    std::shared_ptr<Manager> _httpConnection;
};

} // namespace korvane::tessel::network
