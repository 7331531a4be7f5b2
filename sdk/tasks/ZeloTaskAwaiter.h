#pragma once
// Awaiting a task inside an async method: a completed task does not suspend; a pending one
// resumes the method inside its completion, and a rejection rethrows the error object.
#include "sdk/tasks/detail/IZeloTaskDecl.h"
#include "sdk/tasks/detail/TaskAccess.h"
#include "sdk/tasks/detail/TaskStatusErrors.h"

#include <coroutine>

namespace korvane::tessel::zelotasks {

// The awaiter is itself the registration on the awaited task, so suspending allocates nothing.
// `Method` is the awaiting method's promise. The awaited task is not counted here: the co_await
// operand holds it for the whole suspension, a task that completes is held by its dispatch while
// it resumes the method, and one destroyed pending only releases the method, never resumes it.
template <typename T, typename Method> class ZeloTaskAwaiter final : private detail::CallbackNode {
public:
    ZeloTaskAwaiter(IZeloTask<T>* task, Method& method)
        : CallbackNode(true, true), _task(task), _method(&method) {}

    bool await_ready() const {
        if (!_task) {
            detail::ThrowNullTask();
        }
        return _task->Status() != ZeloTaskStatus::Pending;
    }
    void await_suspend(std::coroutine_handle<>) {
        _method->Hold();
        // Still pending: await_ready has just looked and nothing ran since.
        detail::TaskAccess::Append(*_task, this);
    }
    auto await_resume() const {
        if constexpr (std::is_void_v<T>) {
            _task->ThrowIfError();
        } else {
            return T(_task->Result());
        }
    }

private:
    void Fire(IZeloTask<void>&, bool run) override {
        Method* method = _method; // this awaiter ends inside the resumption
        if (run) {
            method->ResumeHeld(true);
        } else {
            method->ReleaseHeld();
        }
    }

    IZeloTask<T>* _task;
    Method* _method;
};

} // namespace korvane::tessel::zelotasks
