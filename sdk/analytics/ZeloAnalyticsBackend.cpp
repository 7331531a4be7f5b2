#include "sdk/analytics/ZeloAnalyticsBackend.h"

#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/core/Uri.h"
#include "platform/net/Endpoints.h"
#include "sdk/analytics/AnalyticsBatchMessages.h"
#include "sdk/analytics/AnalyticsEventSerializer.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/http/HttpUtils.h"

namespace korvane::tessel::analyticssystem {

using zelotasks::IZeloTaskPtr;

ZeloAnalyticsBackend::ZeloAnalyticsBackend(AnalyticsConfigPtr config, HttpManagerPtr httpManager)
    : _config(std::move(config)), _httpManagerNew(std::move(httpManager)) {
    // The checks read the members because the parameters have already been moved from and would be
    // empty here.
    if (!_config) {
        throw vanta::ArgumentNullError("config");
    }
    if (!_httpManagerNew) {
        throw vanta::ArgumentNullError("httpManager");
    }
}

IZeloTaskPtr<> ZeloAnalyticsBackend::RegisterEvent(IAnalyticsEventPtr iEvent) {
    // Tested outside the coroutine, so the error reaches the caller directly, and before
    // RegisterEventInternal dereferences the event.
    if (!iEvent) {
        throw vanta::ArgumentNullError("iEvent");
    }
    return RegisterEventInternal(_config, _httpManagerNew, std::move(iEvent));
}

IZeloTaskPtr<BatchSendResult> ZeloAnalyticsBackend::RegisterEvents(std::vector<IAnalyticsEventPtr> events) {
    return RegisterEventsInternal(_config, _httpManagerNew, std::move(events));
}

IZeloTaskPtr<> ZeloAnalyticsBackend::RegisterEventInternal(AnalyticsConfigPtr config,
                                                           WeakHttpManager httpManager,
                                                           IAnalyticsEventPtr iEvent) {
    std::string data = "[";
    AnalyticsEventSerializer::AppendEvent(data, *iEvent);
    data += ']';
    auto sending = SendData(std::move(config), std::move(httpManager), std::move(data));
    co_await sending;
}

IZeloTaskPtr<BatchSendResult>
ZeloAnalyticsBackend::RegisterEventsInternal(AnalyticsConfigPtr config, WeakHttpManager httpManager,
                                             std::vector<IAnalyticsEventPtr> events) {
    // Counts the events in delivered messages, which makes it the index of the first undelivered
    // one. With five events in messages of 2, 2 and 1, a failure of the second leaves it at 2, and
    // the last three events are returned as failed.
    std::size_t lastSentEvent = 0;
    std::exception_ptr failure;
    try {
        // Built inside the try so that an error while preparing messages also ends up in the
        // result.
        AnalyticsBatchMessages messages(events, config->MaxBatchMessageLength());
        while (auto message = messages.Next()) {
            auto sending = SendData(config, httpManager, std::move(message->Data));
            co_await sending;
            // Advanced after the wait succeeds; doing it earlier would report the events of a
            // failed message as delivered.
            lastSentEvent += static_cast<std::size_t>(message->EventCount);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return BatchSendResult({}, nullptr);
    }
    std::vector<IAnalyticsEventPtr> failed(events.begin() + static_cast<std::ptrdiff_t>(lastSentEvent),
                                           events.end());
    co_return BatchSendResult(std::move(failed), failure);
}

IZeloTaskPtr<> ZeloAnalyticsBackend::SendData(AnalyticsConfigPtr config, WeakHttpManager httpManager,
                                              std::string data) {
    // A status 0 from an endpoint that is not configured must not pass as delivered.
    if (auto unset = vanta::Endpoints::UnsetEndpointOf(config->EndpointUrl())) {
        throw UnexpectedServerResponseException("Status: 0 " +
                                                vanta::Endpoints::NotConfiguredMessage(*unset));
    }
    auto connection = httpManager.lock();
    if (!connection) {
        throw vanta::ObjectDisposedError("httpManager",
                                         "The connection was released before the batch was sent.");
    }
    auto request = std::make_shared<network::HttpRequest>("POST", vanta::Uri(config->EndpointUrl()));
    request->Body = network::HttpBody::FromBytes(std::vector<std::uint8_t>(data.begin(), data.end()));
    request->Body->Headers.TryAddWithoutValidation("Content-Type", "text/plain");

    // Holding the connection through the wait would keep it alive from inside its own request.
    auto sending = connection->RegisterRequest(std::move(request), vanta::CancellationToken());
    connection.reset();
    network::HttpResponsePtr response = co_await sending;
    if (response->Success() || (response->StatusCode == 0 && config->ZeroCodeIsSuccess())) {
        co_return;
    }
    std::string body = response->Body ? response->Body->ReadAsText() : std::string();
    throw UnexpectedServerResponseException(
        "Status: " + httpsystem::HttpUtils::StatusName(response->StatusCode) + " " + vanta::QuoteForLog(body),
        response->StatusCode);
}

} // namespace korvane::tessel::analyticssystem
