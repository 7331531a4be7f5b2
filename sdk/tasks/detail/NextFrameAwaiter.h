/*
 * Suspends a coroutine every time it is awaited and leaves the resumption to its method core, so
 * the handle it is given goes unused.
 */
#pragma once
#include "sdk/tasks/detail/AsyncMethodCore.h"

#include <coroutine>

namespace korvane::tessel::zelotasks::detail {

class NextFrameAwaiter {
public:
    explicit NextFrameAwaiter(AsyncMethodCore& method) : _method(&method) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<>) { _method->PostResume(); }
    void await_resume() const {}

private:
    AsyncMethodCore* _method;
};

} // namespace korvane::tessel::zelotasks::detail
