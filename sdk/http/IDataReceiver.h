/*
 * Adds an event for incoming data to the virtually inherited error source.
 */
#pragma once
#include "sdk/http/IErrorSource.h"

namespace korvane::tessel::network {

template <typename TData> class IDataReceiver : public virtual IErrorSource {
public:
    virtual vanta::Event<TData>& OnDataReceived() = 0;
};

} // namespace korvane::tessel::network
