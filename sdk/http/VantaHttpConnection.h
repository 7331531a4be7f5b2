#pragma once
// Turns request messages into the engine's web requests and hands each answer back as a task.
// Server answers and transport failures resolve the task (callers read the response's status);
// only cancellation rejects it.
#include "platform/core/Cancellation.h"
#include "platform/net/WebRequest.h"
#include "sdk/http/HttpRequest.h"
#include "sdk/http/HttpResponse.h"
#include "sdk/http/HttpSettings.h"
#include "sdk/http/IRequestResponseManager.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"

#include <list>
#include <memory>

namespace korvane::tessel::network {

class VantaHttpConnection : public IRequestResponseManager<HttpRequestPtr, HttpResponsePtr> {
public:
    VantaHttpConnection() = default;
    explicit VantaHttpConnection(HttpSettings settings) : _settings(settings) {}
    // Cancels what still runs, so no completion reaches a destroyed connection.
    ~VantaHttpConnection() override;
    VantaHttpConnection(const VantaHttpConnection&) = delete;
    VantaHttpConnection& operator=(const VantaHttpConnection&) = delete;

    zelotasks::IZeloTaskPtr<HttpResponsePtr> RegisterRequest(HttpRequestPtr request,
                                                             const vanta::CancellationToken& token) override;
    void CancelAllRequests() override;
    virtual void Dispose();

    // One started request.
    class VantaHTTPRequest {
    public:
        VantaHTTPRequest(std::unique_ptr<vanta::WebRequest> vantaRequest, HttpRequestPtr requestMessage);

        std::unique_ptr<vanta::WebRequest> VantaRequest;
        HttpRequestPtr RequestMessage;
        zelotasks::ZeloTaskCompletionSource<HttpResponsePtr> CompletionSource;
        // A HEAD request keeps no body.
        bool KeepsBody = true;
        vanta::CancellationTokenRegistration TokenRegistration;
        // Its place among the executing requests while it is there.
        bool Executing = false;
        std::list<std::shared_ptr<VantaHTTPRequest>>::iterator Position;
    };

private:
    using RecordPtr = std::shared_ptr<VantaHTTPRequest>;

    std::unique_ptr<vanta::WebRequest> ConstructVantaRequest(const HttpRequest& request) const;
    void CancleRequest(const RecordPtr& record);
    void MakeResponse(const RecordPtr& record);
    void ThrowIfWasDisposed() const;
    void Forget(const RecordPtr& record);
    void CancelExecuting();

    bool _wasDisposed = false;
    HttpSettings _settings;
    // In start order; each record knows its place, so leaving the list costs nothing.
    std::list<RecordPtr> _executingRequests;
};

} // namespace korvane::tessel::network
