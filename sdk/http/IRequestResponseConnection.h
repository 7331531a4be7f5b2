#pragma once
// A message connection whose requests and responses carry an id, so answers can be matched.
#include "platform/core/Event.h"
#include "sdk/http/IDResponseEventArgs.h"

namespace korvane::tessel::network {

template <typename TId, typename TSendData, typename TResiveData> class IRequestResponseConnection {
public:
    using EventArgs = IDResponseEventArgs<TId, TResiveData>;

    virtual ~IRequestResponseConnection() = default;
    virtual vanta::Event<const EventArgs&>& OnResponse() = 0;
    virtual vanta::Event<const EventArgs&>& OnRequest() = 0;
    virtual void SendRequest(TSendData data, TId requestId) = 0;
    virtual void SendResponse(TSendData data, TId responseId) = 0;
};

} // namespace korvane::tessel::network
