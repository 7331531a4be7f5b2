/*
 * Joins sending and receiving in one interface; virtual inheritance leaves a single IErrorSource,
 * so OnError stays unambiguous.
 */
#pragma once
#include "sdk/http/IDataReceiver.h"
#include "sdk/http/IDataSender.h"

namespace korvane::tessel::network {

template <typename TSendData, typename TResiveData>
class IDataConnection : public IDataSender<TSendData>,
                        public virtual IErrorSource,
                        public IDataReceiver<TResiveData> {};

} // namespace korvane::tessel::network
