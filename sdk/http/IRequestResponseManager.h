#pragma once
// What every request manager offers, so decorators can be stacked on one another.
#include "platform/core/Cancellation.h"
#include "sdk/tasks/IZeloTask.h"

namespace korvane::tessel::network {

template <typename TRequest, typename TResponse> class IRequestResponseManager {
public:
    virtual ~IRequestResponseManager() = default;
    // Starts the request; the task resolves with its response.
    virtual zelotasks::IZeloTaskPtr<TResponse> RegisterRequest(TRequest request,
                                                               const vanta::CancellationToken& token) = 0;
    // Cancels every request this manager started that has not finished yet.
    virtual void CancelAllRequests() = 0;
};

} // namespace korvane::tessel::network
