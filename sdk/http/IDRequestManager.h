/*
 * Gives every outgoing request a task that completes when a response with the same id arrives.
 * RegisterRequest stores a task source in a map under a fresh id and then sends. The response, the
 * caller's token or CancelAllRequests later takes the entry out of the map and completes its
 * source, in that order, so code run by the completion finds the map already up to date. The map
 * has no lock, so calls, responses and cancellations must not overlap.
 */
#pragma once
// Matches responses to requests by id over a message connection.
#include "platform/core/Errors.h"
#include "sdk/http/IDDuplicationException.h"
#include "sdk/http/IRequestIdGenerator.h"
#include "sdk/http/IRequestResponseConnection.h"
#include "sdk/http/IRequestResponseManager.h"
#include "sdk/http/IsMissing.h"
#include "sdk/http/RequestCanceledException.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

#include <map>
#include <memory>

namespace korvane::tessel::network {

// TId must be copyable and ordered by operator<, because it is the key of a std::map and is
// captured by the cancellation callback.
template <typename TId, typename TRequest, typename TResponse>
class IDRequestManager : public IRequestResponseManager<TRequest, TResponse> {
public:
    using Connection = IRequestResponseConnection<TId, TRequest, TResponse>;

    IDRequestManager(std::shared_ptr<Connection> connection,
                     std::shared_ptr<IRequestIdGenerator<TId>> idGenerator)
        : _idGenerator(std::move(idGenerator)), _connection(std::move(connection)) {
        // Checks the members because the parameters have been moved from. Subscribing comes last,
        // so a constructor that throws here leaves no handler behind.
        if (!_connection) {
            throw vanta::ArgumentNullError("connection");
        }
        if (!_idGenerator) {
            throw vanta::ArgumentNullError("idGenerator");
        }
        _responseSubscription = _connection->OnResponse() +=
            [this](const typename Connection::EventArgs& args) { OnResponse(args); };
    }
    // The response handler and the token callbacks both hold this, so each must be detached before
    // the map goes away.
    ~IDRequestManager() override {
        _connection->OnResponse() -= _responseSubscription;
        for (auto& [id, entry] : _requestMap) {
            entry.TokenRegistration.Dispose();
        }
    }
    // A copy would share the subscription id while the handler still pointed at the first object.
    IDRequestManager(const IDRequestManager&) = delete;
    IDRequestManager& operator=(const IDRequestManager&) = delete;

    zelotasks::IZeloTaskPtr<TResponse> RegisterRequest(TRequest request,
                                                       const vanta::CancellationToken& token) override {
        if (IsMissing(request)) {
            throw vanta::ArgumentNullError("request");
        }
        // A token cancelled beforehand costs nothing: no id is drawn and nothing is sent.
        if (token.IsCancellationRequested()) {
            return zelotasks::ZeloTasksUtilities::GetCanceledTask<TResponse>();
        }
        try {
            TId id = _idGenerator->GetId();
            zelotasks::ZeloTaskCompletionSource<TResponse> source;
            // Stored before sending, because a response that arrives during SendRequest would
            // otherwise find no entry and be ignored. If the id is taken, emplace leaves the
            // pending entry untouched, and the error thrown here reaches the caller as the cause
            // inside an IDDuplicationException.
            if (!_requestMap.emplace(id, Entry{source, {}}).second) {
                throw vanta::ArgumentError("An item with the same key has already been added.", "key");
            }
            _connection->SendRequest(std::move(request), id);
            // Looked up again: SendRequest may have answered at once.
            if (auto it = _requestMap.find(id); it != _requestMap.end() && token.CanBeCanceled()) {
                it->second.TokenRegistration = token.Register([this, id] {
                    // Searches by id rather than keeping an iterator, since the entry may have
                    // been answered by then.
                    if (auto found = _requestMap.find(id); found != _requestMap.end()) {
                        // Copied out because erasing destroys the entry's own source.
                        auto cancelled = found->second.Source;
                        _requestMap.erase(found);
                        cancelled.CancelTask();
                    }
                });
            }
            // Relies on the source in the map and this one sharing a task, also when the answer
            // has already come.
            return source.ResultTask();
        } catch (const vanta::ArgumentError&) {
            throw IDDuplicationException("_idGenerator generates same id twice", std::current_exception());
        }
    }

    // Tasks ended here fail with a RequestCanceledException, whereas a token puts its task in the
    // cancelled state.
    void CancelAllRequests() override {
        // Taken out first, so a request registered by a failing task's continuation stays.
        std::map<TId, Entry> cancelled;
        cancelled.swap(_requestMap);
        for (auto& [id, entry] : cancelled) {
            entry.TokenRegistration.Dispose();
            entry.Source.SetError(std::make_exception_ptr(RequestCanceledException()));
        }
    }

private:
    struct Entry {
        zelotasks::ZeloTaskCompletionSource<TResponse> Source;
        // Dropped with the entry, so a later request that reuses the id is not cancelled by this token.
        vanta::CancellationTokenRegistration TokenRegistration;
    };

    void OnResponse(const typename Connection::EventArgs& args) {
        auto found = _requestMap.find(args.id);
        // Responses to requests already answered or cancelled end here without effect.
        if (found == _requestMap.end()) {
            return;
        }
        // Taken out before the value is set, so a continuation may register a new request, even
        // under the same id.
        Entry entry = std::move(found->second);
        _requestMap.erase(found);
        entry.TokenRegistration.Dispose();
        entry.Source.SetValue(args.data);
    }

    std::shared_ptr<IRequestIdGenerator<TId>> _idGenerator;
    std::shared_ptr<Connection> _connection;
    // Holds only requests still waiting for an outcome.
    std::map<TId, Entry> _requestMap;
    vanta::SubscriptionId _responseSubscription = 0;
};

} // namespace korvane::tessel::network
