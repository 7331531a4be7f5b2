/*
 * Takes data to send by value and reports sent data and errors through events.
 */
#pragma once
#include "sdk/http/IErrorSource.h"

namespace korvane::tessel::network {

template <typename TData> class IDataSender : public virtual IErrorSource {
public:
    virtual void Send(TData data) = 0;
    virtual vanta::Event<TData>& OnDataSent() = 0;
};

} // namespace korvane::tessel::network
