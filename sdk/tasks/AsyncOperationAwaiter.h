#pragma once
// Awaiting an engine operation inside an async method. Awaiting the base operation gives
// nothing back; awaiting a derived one (a web request, a resource load) gives that object.
#include "platform/core/AsyncOperation.h"
#include "sdk/tasks/detail/AsyncMethodCore.h"

#include <coroutine>
#include <type_traits>

namespace korvane::tessel::zelotasks {

template <typename TOperation> class AsyncOperationAwaiter {
public:
    AsyncOperationAwaiter(TOperation& asyncOperation, detail::AsyncMethodCore& method)
        : _asyncOperation(&asyncOperation), _method(&method) {}

    bool await_ready() const { return _asyncOperation->IsDone(); }
    void await_suspend(std::coroutine_handle<>) {
        // The subscription keeps the method's frame; an operation dropped unfinished releases it.
        struct Resume {
            detail::AsyncMethodCore* method;
            ZeloTaskPtr<detail::RefCounted> keep;
            void operator()(vanta::AsyncOperation&) const {
                method->Hold();
                method->ResumeHeld(false);
            }
        };
        _asyncOperation->Completed += Resume{_method, _method->Keep()};
    }
    decltype(auto) await_resume() const {
        if constexpr (std::is_same_v<TOperation, vanta::AsyncOperation>) {
            return;
        } else {
            return static_cast<TOperation&>(*_asyncOperation);
        }
    }

private:
    TOperation* _asyncOperation;
    detail::AsyncMethodCore* _method;
};

} // namespace korvane::tessel::zelotasks
