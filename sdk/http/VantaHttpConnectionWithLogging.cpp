/*
 * Sends each request through the wrapped connection, then hands the request and its pending
 * response task to HttpLogger. The caller gets back the very task the connection made, so response
 * logging works on that same task. Both collaborators are filled in by the constructor when
 * missing, so the methods use them without null checks.
 */
#include "sdk/http/VantaHttpConnectionWithLogging.h"

#include "sdk/http/HttpLogger.h"
#include "sdk/http/VantaHttpConnection.h"

namespace korvane::tessel::network {

VantaHttpConnectionWithLogging::VantaHttpConnectionWithLogging(
    std::shared_ptr<HttpLoggerSettings> logSettings, std::shared_ptr<Manager> existingConnection)
    : _logSettings(logSettings ? std::move(logSettings) : std::make_shared<HttpLoggerSettings>()),
      _httpConnection(existingConnection ? std::move(existingConnection)
                                         : std::make_shared<VantaHttpConnection>()) {}

zelotasks::IZeloTaskPtr<HttpResponsePtr>
VantaHttpConnectionWithLogging::RegisterRequest(HttpRequestPtr request,
                                                const vanta::CancellationToken& token) {
    // Registered first: a request that fails to register is never logged.
    auto task = _httpConnection->RegisterRequest(request, token);
    HttpLogger::LogRequest(request);
    // Both settings are read per request, so a change to the shared settings object applies from
    // the next request on.
    HttpLogger::LogResponse(task, _logSettings->ShouldSuppressBodyPredicate, _logSettings->MaxResponseLength,
                            std::nullopt);
    return task;
}

void VantaHttpConnectionWithLogging::CancelAllRequests() {
    _httpConnection->CancelAllRequests();
}

} // namespace korvane::tessel::network
