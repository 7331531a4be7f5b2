#pragma once
#include "platform/core/WorkQueue.h"
#include "sdk/tasks/detail/AsyncMethodCore.h"

#include <coroutine>

namespace korvane::tessel::zelotasks::detail {

class NextFrameAwaiter {
public:
    explicit NextFrameAwaiter(AsyncMethodCore& method) : _method(&method) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<>) {
        // A plain pointer keeps the posted callback inside std::function's own storage; the
        // reference it stands for is taken once the post has succeeded.
        struct Resume {
            AsyncMethodCore* method;
            void operator()() const { method->ResumeHeld(false); }
        };
        vanta::MainThread::Queue().Post(Resume{_method});
        _method->Hold();
    }
    void await_resume() const {}

private:
    AsyncMethodCore* _method;
};

} // namespace korvane::tessel::zelotasks::detail
