/*
 * RegisterRequest builds an engine request, lists it in a record and returns that record's task.
 * The record ends in MakeResponse when the engine completes, or in CancleRequest through its
 * token, CancelAllRequests, Dispose or the destructor; both use Forget to detach the token and
 * leave the list. The list owns the records and the callbacks hold them weakly, so a waiting
 * callback does not keep a finished one alive. Once _wasDisposed is set, new requests are refused.
 */
#include "sdk/http/VantaHttpConnection.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

#include <climits>

namespace korvane::tessel::network {

using zelotasks::IZeloTaskPtr;
using zelotasks::ZeloTaskStatus;

namespace {
constexpr const char* FullTypeName = "korvane::tessel::network::VantaHttpConnection";
}

VantaHttpConnection::VantaHTTPRequest::VantaHTTPRequest(std::unique_ptr<vanta::WebRequest> vantaRequest,
                                                        HttpRequestPtr requestMessage)
    : VantaRequest(std::move(vantaRequest)), RequestMessage(std::move(requestMessage)) {
    if (!VantaRequest) {
        throw vanta::ArgumentNullError("vantaRequest");
    }
    if (!RequestMessage) {
        throw vanta::ArgumentNullError("requestMessage");
    }
}

VantaHttpConnection::~VantaHttpConnection() {
    if (_wasDisposed) {
        return;
    }
    _wasDisposed = true;
    try {
        CancelExecuting();
    } catch (...) {
        // A failing continuation of a cancelled task must not end the process from a destructor.
        vanta::ConsoleLog::LogException(std::current_exception());
    }
}

IZeloTaskPtr<HttpResponsePtr> VantaHttpConnection::RegisterRequest(HttpRequestPtr request,
                                                                   const vanta::CancellationToken& token) {
    ThrowIfWasDisposed();
    if (!request) {
        throw vanta::ArgumentNullError("request");
    }
    if (token.IsCancellationRequested()) {
        return zelotasks::ZeloTasksUtilities::GetCanceledTask<HttpResponsePtr>();
    }

    auto record = std::make_shared<VantaHTTPRequest>(ConstructVantaRequest(*request), request);
    record->KeepsBody = request->Method != "HEAD";
    // Listed and marked before the token callback and Send are set up, since cancellation and
    // completion both rely on Forget finding the record in the list.
    record->Position = _executingRequests.insert(_executingRequests.end(), record);
    record->Executing = true;
    std::weak_ptr<VantaHTTPRequest> weak = record;

    if (token.CanBeCanceled()) {
        record->TokenRegistration = token.Register([this, weak] {
            // Being alive is not enough: the record still exists while its result is being
            // delivered, and a settled task must not be cancelled.
            if (auto alive = weak.lock();
                alive && alive->CompletionSource.ResultTask()->Status() == ZeloTaskStatus::Pending) {
                CancleRequest(alive);
            }
        });
    }

    std::shared_ptr<vanta::WebRequestAsyncOperation> operation;
    try {
        operation = record->VantaRequest->Send();
    } catch (...) {
        // The caller gets the exception and no task, so the record must not stay listed or tied to
        // the token.
        Forget(record);
        throw;
    }
    operation->OnCompleted([this, weak](vanta::AsyncOperation&) {
        if (auto alive = weak.lock()) {
            MakeResponse(alive);
        }
    });
    return record->CompletionSource.ResultTask();
}

std::unique_ptr<vanta::WebRequest>
VantaHttpConnection::ConstructVantaRequest(const HttpRequest& request) const {
    auto vantaRequest = std::make_unique<vanta::WebRequest>(request.Uri.AbsoluteUri(), request.Method);
    for (const auto& [name, values] : request.Headers) {
        if (!values.empty()) {
            vantaRequest->SetRequestHeader(name, values.front());
        }
    }
    if (request.Body && !request.Body->Bytes.empty()) {
        auto contentType = request.Body->ContentType();
        vantaRequest->SetUploadData(request.Body->Bytes,
                                    contentType ? contentType->ToString() : std::string());
    }
    if (_settings.RequestTimeout) {
        // The division drops fractions, so 2.9 seconds become 2, and the cap at INT_MAX keeps a
        // very long timeout from overflowing the cast. Without a setting, the engine request keeps
        // its own default.
        const std::int64_t seconds = _settings.RequestTimeout->Ticks() / vanta::TimeSpan::TicksPerSecond;
        vantaRequest->SetTimeout(static_cast<int>(std::min<std::int64_t>(seconds, INT_MAX)));
    }
    return vantaRequest;
}

void VantaHttpConnection::MakeResponse(const RecordPtr& record) {
    if (record->CompletionSource.ResultTask()->Status() == ZeloTaskStatus::Rejected) {
        return;
    }
    // The callback's local pointer still owns the record, so it survives its removal from the list
    // here.
    Forget(record);

    vanta::WebRequest& engine = *record->VantaRequest;
    auto response = std::make_shared<HttpResponse>();
    response->StatusCode = static_cast<std::int32_t>(engine.ResponseCode());
    response->Request = record->RequestMessage;
    response->ReasonPhrase = engine.Error();
    if (record->KeepsBody && engine.IsDone()) {
        response->Body = HttpBody::FromBytes(engine.TakeData());
    }
    for (const auto& [name, value] : engine.ResponseHeaders()) {
        response->Headers.TryAddWithoutValidation(name, value);
        if (response->Body) {
            response->Body->Headers.TryAddWithoutValidation(name, value);
        }
    }
    // Everything needed has been read from the engine by now. The result is set last, because a
    // continuation may start or cancel other requests and should find this one already gone.
    engine.Dispose();
    record->CompletionSource.SetValue(std::move(response));
}

void VantaHttpConnection::CancleRequest(const RecordPtr& record) {
    Forget(record);
    record->VantaRequest->Abort();
    record->VantaRequest->Dispose();
    record->CompletionSource.CancelTask();
}

void VantaHttpConnection::CancelAllRequests() {
    ThrowIfWasDisposed();
    CancelExecuting();
}

// Kept apart from CancelAllRequests because Dispose and the destructor get here with _wasDisposed
// already set, when that method would throw.
void VantaHttpConnection::CancelExecuting() {
    std::list<RecordPtr> executing;
    // After the swap the nodes belong to the local list, so Executing is cleared to stop Forget
    // from erasing them through _executingRequests. A request started by a continuation goes into
    // the emptied member list and is not cancelled by this pass.
    executing.swap(_executingRequests);
    for (auto& record : executing) {
        record->Executing = false;
    }
    // A continuation that throws must not leave the records after it pending for ever.
    std::exception_ptr firstError;
    for (const auto& record : executing) {
        try {
            CancleRequest(record);
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

void VantaHttpConnection::Dispose() {
    if (_wasDisposed) {
        return;
    }
    // Marked first, so a continuation of a cancelled task cannot start a request that outlives the
    // connection.
    _wasDisposed = true;
    CancelExecuting();
}

void VantaHttpConnection::Forget(const RecordPtr& record) {
    record->TokenRegistration.Dispose();
    // The flag allows repeated calls: the position is erased only while it points into
    // _executingRequests.
    if (record->Executing) {
        record->Executing = false;
        _executingRequests.erase(record->Position);
    }
}

void VantaHttpConnection::ThrowIfWasDisposed() const {
    if (_wasDisposed) {
        throw vanta::ObjectDisposedError(FullTypeName);
    }
}

} // namespace korvane::tessel::network
