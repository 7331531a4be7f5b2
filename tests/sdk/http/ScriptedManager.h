/*
 * Stands in for a real manager, keeping registrations in arrival order and removing none, so an
 * index stays valid for Resolve, Reject and the token callback. Each way of finishing first goes
 * through Finish, which keeps Running right, and then completes the source. The deque keeps its
 * elements in place if a continuation registers another request meanwhile.
 */
#pragma once
// A request manager the test completes by hand: it records every registration and hands out
// completion sources the test resolves, fails or cancels.
#include "platform/core/Errors.h"
#include "sdk/http/IRequestResponseManager.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

#include <deque>
#include <functional>
#include <vector>

namespace httptest {

template <typename TRequest, typename TResponse>
class ScriptedManager : public korvane::tessel::network::IRequestResponseManager<TRequest, TResponse> {
public:
    struct Registration {
        TRequest Request;
        korvane::tessel::zelotasks::ZeloTaskCompletionSource<TResponse> Source;
        bool Finished = false;
    };

    korvane::tessel::zelotasks::IZeloTaskPtr<TResponse>
    RegisterRequest(TRequest request, const vanta::CancellationToken& token) override {
        // Thrown before anything is recorded, so a refused start leaves Registrations and Running
        // untouched.
        if (ThrowOnRegister) {
            throw vanta::InvalidOperationError("cannot start");
        }
        if (token.IsCancellationRequested()) {
            return korvane::tessel::zelotasks::ZeloTasksUtilities::GetCanceledTask<TResponse>();
        }
        Registrations.push_back({std::move(request), {}});
        const std::size_t index = Registrations.size() - 1;
        ++Running;
        MaxRunning = std::max(MaxRunning, Running);
        if (token.CanBeCanceled()) {
            token.Register([this, index] {
                // A token may be cancelled after the request has finished; without this check
                // Running would drop twice.
                if (!Registrations[index].Finished) {
                    Finish(index);
                    Registrations[index].Source.CancelTask();
                }
            });
        }
        return Registrations[index].Source.ResultTask();
    }

    void CancelAllRequests() override {
        ++CancelAllCalls;
        // Indexes are used because a continuation may append a registration, which invalidates
        // deque iterators; one added during the loop is cancelled too.
        for (std::size_t i = 0; i < Registrations.size(); ++i) {
            if (!Registrations[i].Finished) {
                Finish(i);
                Registrations[i].Source.CancelTask();
            }
        }
    }

    void Resolve(std::size_t index, TResponse response) {
        // Finish comes first because SetValue may start the next request within the call;
        // otherwise MaxRunning would count both. Call this once per index.
        Finish(index);
        Registrations[index].Source.SetValue(std::move(response));
    }
    void Reject(std::size_t index, std::exception_ptr error) {
        Finish(index);
        Registrations[index].Source.SetError(std::move(error));
    }

    std::deque<Registration> Registrations;
    int Running = 0;
    int MaxRunning = 0;
    int CancelAllCalls = 0;
    bool ThrowOnRegister = false;

private:
    void Finish(std::size_t index) {
        Registrations[index].Finished = true;
        --Running;
    }
};

} // namespace httptest
