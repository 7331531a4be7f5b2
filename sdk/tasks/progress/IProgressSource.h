/*
 * Pairs a readable current value with an event through which its changes can be followed.
 */
#pragma once
#include "platform/core/Event.h"

namespace korvane::tessel::zelotasks::progress {

template <typename T> class IProgressSource {
public:
    virtual ~IProgressSource() = default;
    virtual vanta::Event<T>& OnProgressChanged() = 0;
    virtual T Progress() const = 0;
};

} // namespace korvane::tessel::zelotasks::progress
