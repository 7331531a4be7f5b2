/*
 * Subscribes to the base connection and raises its errors unchanged, and its matching messages,
 * through events of its own. Sending goes the other way, straight to the base connection. Shared
 * ownership keeps that connection alive until the destructor has unsubscribed from it.
 */
#pragma once
// Narrows a message connection to one kind of sent and one kind of received message; received
// messages of other kinds are dropped.
#include "platform/core/Errors.h"
#include "sdk/http/IDataConnection.h"

#include <concepts>
#include <memory>

namespace korvane::tessel::network {

// Each filter type may be the same class as its base type or derive from it. The cast on receipt
// also needs TReciveMessage to have a virtual function.
template <typename TMassage, typename TFilter, typename TReciveMessage, typename TReciveFilter>
requires std::derived_from<TFilter, TMassage> && std::derived_from<TReciveFilter, TReciveMessage>
class TypedMessageFilter : public IDataConnection<std::shared_ptr<TFilter>, std::shared_ptr<TReciveFilter>> {
public:
    using BaseConnection = IDataConnection<std::shared_ptr<TMassage>, std::shared_ptr<TReciveMessage>>;

    explicit TypedMessageFilter(std::shared_ptr<BaseConnection> baseConnection)
        : _baseConnection(std::move(baseConnection)) {
        if (!_baseConnection) {
            throw vanta::ArgumentNullError("baseConnection");
        }
        _errorSubscription = _baseConnection->OnError() +=
            [this](std::exception_ptr error) { _onError.Invoke(error); };
        _receiveSubscription = _baseConnection->OnDataReceived() +=
            [this](std::shared_ptr<TReciveMessage> message) {
                // The cast gives null for a null message as well as for one of another type, while
                // classes derived from TReciveFilter pass.
                if (auto typed = std::dynamic_pointer_cast<TReciveFilter>(message)) {
                    _onDataReceived.Invoke(typed);
                }
            };
    }
    ~TypedMessageFilter() override {
        _baseConnection->OnError() -= _errorSubscription;
        _baseConnection->OnDataReceived() -= _receiveSubscription;
    }
    // The subscribed callbacks capture this, so a copy would hold ids of subscriptions that serve
    // another object.
    TypedMessageFilter(const TypedMessageFilter&) = delete;
    TypedMessageFilter& operator=(const TypedMessageFilter&) = delete;

    void Send(std::shared_ptr<TFilter> data) override {
        if (!data) {
            throw vanta::ArgumentNullError("data");
        }
        _baseConnection->Send(data);
        // Raised after the base Send returns, so a throw there reports nothing as sent. It covers
        // this filter's own messages; those others send through the base connection do not appear
        // here.
        _onDataSent.Invoke(data);
    }
    vanta::Event<std::shared_ptr<TFilter>>& OnDataSent() override { return _onDataSent; }
    vanta::Event<std::exception_ptr>& OnError() override { return _onError; }
    vanta::Event<std::shared_ptr<TReciveFilter>>& OnDataReceived() override { return _onDataReceived; }

private:
    std::shared_ptr<BaseConnection> _baseConnection;
    vanta::Event<std::shared_ptr<TFilter>> _onDataSent;
    vanta::Event<std::exception_ptr> _onError;
    vanta::Event<std::shared_ptr<TReciveFilter>> _onDataReceived;
    vanta::SubscriptionId _errorSubscription = 0;
    vanta::SubscriptionId _receiveSubscription = 0;
};

} // namespace korvane::tessel::network
