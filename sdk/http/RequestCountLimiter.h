/*
 * RegisterRequest either passes a request to the decorated manager at once or parks it as a
 * PendingRequest with its own task source. Callbacks on each started task lead to
 * OnRequestFinished, which frees the slot and starts the oldest parked request, whose outcome is
 * later copied to the task its caller already holds. The count and the queue have no lock, so
 * calls, completions and token callbacks have to run one at a time.
 */
#pragma once
// Caps how many requests run at once on a manager; the rest wait and start in arrival order,
// one for each request that finishes.
#include "platform/core/Errors.h"
#include "sdk/http/IRequestResponseManager.h"
#include "sdk/http/IsMissing.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

#include <cstdint>
#include <list>
#include <memory>

namespace korvane::tessel::network {

template <typename TRequest, typename TResponse>
class RequestCountLimiter : public IRequestResponseManager<TRequest, TResponse> {
public:
    using Manager = IRequestResponseManager<TRequest, TResponse>;

    struct PendingRequest {
        PendingRequest(TRequest request, vanta::CancellationToken token)
            : Request(std::move(request)), Token(std::move(token)) {}
        bool Started = false;
        TRequest Request;
        vanta::CancellationToken Token;
        zelotasks::ZeloTaskCompletionSource<TResponse> ResponseSource;
        // Whether it is still waiting in the queue, and where.
        bool Queued = false;
        // Usable for erasing only while Queued is true; once the record has left the list, the
        // iterator no longer points into it.
        typename std::list<std::shared_ptr<PendingRequest>>::iterator Position;
        vanta::CancellationTokenRegistration TokenRegistration;
    };

    RequestCountLimiter(std::shared_ptr<Manager> decoratedConnection, std::uint32_t maxParallelRequests)
        : _maxParallelRequests(maxParallelRequests), _decoratedConnection(std::move(decoratedConnection)) {
        if (!_decoratedConnection) {
            throw vanta::ArgumentNullError("decoratedConnection");
        }
        if (maxParallelRequests == 0) {
            throw vanta::ArgumentOutOfRangeError("maxParallelRequests", "Must be more then zero");
        }
    }
    ~RequestCountLimiter() override {
        for (auto& pending : _pendingRequests) {
            pending->TokenRegistration.Dispose();
        }
    }

    zelotasks::IZeloTaskPtr<TResponse> RegisterRequest(TRequest request,
                                                       const vanta::CancellationToken& token) override {
        if (IsMissing(request)) {
            throw vanta::ArgumentNullError("request");
        }
        if (token.IsCancellationRequested()) {
            return zelotasks::ZeloTasksUtilities::GetCanceledTask<TResponse>();
        }
        // Both sides are widened to 64 bits because the count is signed and the limit is not:
        // compared as 32-bit unsigned values, a count of -1 would equal a limit of 4294967295.
        if (static_cast<std::int64_t>(_currentRunningRequests) !=
            static_cast<std::int64_t>(_maxParallelRequests)) {
            ++_currentRunningRequests;
            zelotasks::IZeloTaskPtr<TResponse> task;
            try {
                task = _decoratedConnection->RegisterRequest(std::move(request), token);
            } catch (...) {
                // The request never ran, so it holds no slot.
                --_currentRunningRequests;
                throw;
            }
            std::weak_ptr<int> alive = _lifetime;
            task->Done([this, alive] {
                if (!alive.expired()) {
                    OnRequestFinished();
                }
            });
            task->Fail([this, alive](std::exception_ptr) {
                if (!alive.expired()) {
                    OnRequestFinished();
                }
            });
            return task;
        }

        auto pending = std::make_shared<PendingRequest>(std::move(request), token);
        pending->Position = _pendingRequests.insert(_pendingRequests.begin(), pending);
        pending->Queued = true;
        if (token.CanBeCanceled()) {
            std::weak_ptr<PendingRequest> weak = pending;
            // The callback holds the record weakly, so a long-lived token does not keep it alive,
            // and it checks Queued so that an entry already taken from the list is not erased
            // again.
            pending->TokenRegistration = token.Register([this, weak] {
                auto waiting = weak.lock();
                if (waiting && waiting->Queued) {
                    waiting->Queued = false;
                    _pendingRequests.erase(waiting->Position);
                    waiting->ResponseSource.CancelTask();
                }
            });
        }
        return pending->ResponseSource.ResultTask();
    }

    void CancelAllRequests() override {
        std::list<std::shared_ptr<PendingRequest>> copy;
        // Emptying the queue first keeps a request that finishes during the cancellation from
        // starting a parked one. It also lets a continuation register new requests without
        // disturbing the loops over the copy.
        copy.swap(_pendingRequests);
        for (auto& pending : copy) {
            pending->Queued = false;
            pending->TokenRegistration.Dispose();
        }
        for (auto& pending : copy) {
            pending->ResponseSource.CancelTask();
        }
        _decoratedConnection->CancelAllRequests();
    }

private:
    void OnRequestFinished() {
        // Read before the decrement, because requests are parked only when the limit is reached.
        // With a limit of 2 and A and B running, C and then D are listed as D, C; when A ends the
        // count drops to 1, C is taken from the back, and the count returns to 2.
        const bool wasFull = static_cast<std::int64_t>(_currentRunningRequests) ==
                             static_cast<std::int64_t>(_maxParallelRequests);
        --_currentRunningRequests;
        if (!wasFull || _currentRunningRequests < 0 || _pendingRequests.empty()) {
            return;
        }
        auto next = _pendingRequests.back();
        _pendingRequests.pop_back();
        next->Started = true;
        next->Queued = false;
        // The decorated manager gets the token from here on, so the queue's own callback is
        // removed first.
        next->TokenRegistration.Dispose();
        ++_currentRunningRequests;

        zelotasks::IZeloTaskPtr<TResponse> task;
        try {
            task = _decoratedConnection->RegisterRequest(next->Request, next->Token);
        } catch (...) {
            // Raised inside another request's completion: it fails this request and frees its slot.
            next->ResponseSource.SetError(std::current_exception());
            // The count was raised again above, so this call finds the limit reached and tries the
            // next parked request; a run of failing starts stops at the first that succeeds or
            // when the queue is empty.
            OnRequestFinished();
            return;
        }
        std::weak_ptr<int> alive = _lifetime;
        // Capturing next keeps the record alive until the task settles, so the caller gets the
        // result even when the limiter is gone.
        task->Done([this, alive, next](const TResponse& response) {
            next->ResponseSource.SetValue(response);
            if (!alive.expired()) {
                OnRequestFinished();
            }
        });
        task->Fail([this, alive, next](std::exception_ptr error) {
            next->ResponseSource.SetError(error);
            if (!alive.expired()) {
                OnRequestFinished();
            }
        });
    }

    std::uint32_t _maxParallelRequests;
    std::shared_ptr<Manager> _decoratedConnection;
    std::int32_t _currentRunningRequests = 0;
    // Newest first.
    std::list<std::shared_ptr<PendingRequest>> _pendingRequests;
    // Callbacks left on tasks check it, so they do nothing once the limiter is gone.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

} // namespace korvane::tessel::network
