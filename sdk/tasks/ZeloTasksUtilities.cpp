/*
 * Builds the non-template task factories, combinators and timed waits on the detail task classes.
 * Sequence, WaitWhile, Delay and OrTimeout check their arguments first and throw straight to the
 * caller. The timed waits then look at the token and hand back the shared cancelled task if it is
 * already set. OrTimeout joins the pieces: it races the task against Delay through WaitAny and
 * lets Then turn the winner into the outcome.
 */
#include "sdk/tasks/ZeloTasksUtilities.h"

#include "sdk/tasks/detail/DelayZeloTask.h"
#include "sdk/tasks/detail/IsCancellation.h"
#include "sdk/tasks/detail/WaitWhileZeloTask.h"
#include "sdk/tasks/detail/WhenAllZeloTask.h"
#include "sdk/tasks/detail/WhenAnyZeloTask.h"

#include <charconv>

namespace korvane::tessel::zelotasks {

IZeloTaskPtr<> ZeloTasksUtilities::CompletedTask() {
    static const IZeloTaskPtr<> task = [] {
        auto* completed = new detail::ZeloTask<void>();
        // Take a reference before completing: the count starts at zero, so a reference taken and
        // dropped during completion would otherwise free the task.
        IZeloTaskPtr<> ptr(completed);
        completed->Resolve();
        return ptr;
    }();
    return task;
}

IZeloTaskPtr<> ZeloTasksUtilities::CanceledTask() {
    static const IZeloTaskPtr<> task = GetTaskWithError(std::make_exception_ptr(vanta::TaskCanceledError()));
    return task;
}

IZeloTaskPtr<> ZeloTasksUtilities::GetTaskWithError(std::exception_ptr error) {
    auto* task = new detail::ZeloTask<void>();
    IZeloTaskPtr<> ptr(task);
    task->Reject(std::move(error));
    return ptr;
}

IZeloTaskPtr<> ZeloTasksUtilities::Sequence(const std::vector<IZeloTaskPtr<>>& tasksCollection) {
    // The whole list is checked before any linking, so a null near the end leaves no continuations
    // on the earlier tasks.
    for (const auto& task : tasksCollection) {
        if (!task) {
            throw vanta::ArgumentError("One of task element is null", "tasksCollection");
        }
    }
    if (tasksCollection.empty()) {
        throw vanta::InvalidOperationError("Sequence contains no elements");
    }
    IZeloTaskPtr<> accumulator = tasksCollection.front();
    for (std::size_t i = 1; i < tasksCollection.size(); ++i) {
        // For a, b, c this builds (a then b) then c. The lambda starts nothing; it returns a task
        // that already exists and keeps it alive until its turn. A single-element list skips the
        // loop and gives back that task itself.
        accumulator = accumulator->Then([next = tasksCollection[i]] { return next; });
    }
    return accumulator;
}

IZeloTaskPtr<> ZeloTasksUtilities::WaitAll(CancellationStrategy strategy,
                                           const std::vector<IZeloTaskPtr<>>& tasks) {
    return detail::WhenAllZeloTask::Create(tasks, strategy);
}

IZeloTaskPtr<IZeloTaskPtr<>> ZeloTasksUtilities::WaitAny(const std::vector<IZeloTaskPtr<>>& tasksCollection) {
    return detail::WhenAnyZeloTask::Create(tasksCollection);
}

IZeloTaskPtr<> ZeloTasksUtilities::WaitWhile(std::function<bool()> condition,
                                             const vanta::CancellationToken& token) {
    if (!condition) {
        throw vanta::ArgumentNullError("condition", "Condition is null");
    }
    // With a token that is already cancelled, the condition is never called.
    if (token.IsCancellationRequested()) {
        return CanceledTask();
    }
    return detail::WaitWhileZeloTask::Create(std::move(condition), token);
}

IZeloTaskPtr<> ZeloTasksUtilities::Delay(int milliseconds, const vanta::CancellationToken& token) {
    return Delay(vanta::TimeSpan::FromMilliseconds(milliseconds), token);
}

IZeloTaskPtr<> ZeloTasksUtilities::Delay(vanta::TimeSpan time, const vanta::CancellationToken& token) {
    // Zero is accepted; a negative time throws even if the token is already cancelled.
    if (time < vanta::TimeSpan::Zero()) {
        throw vanta::ArgumentError("Time can not be negative", "time");
    }
    if (token.IsCancellationRequested()) {
        return CanceledTask();
    }
    return detail::DelayZeloTask::Create(time, token);
}

std::function<void()> ZeloTasksUtilities::CallbackTask(IZeloTaskPtr<>& resultTask) {
    ZeloTaskCompletionSource<> source;
    resultTask = source.Task();
    // The captured copy shares the task with `resultTask`. The lambda is mutable because Resolve
    // is not const on this source type.
    return [source]() mutable { source.Resolve(); };
}

void ZeloTasksUtilities::RethrowError(const IZeloTaskPtr<>& task, bool ignoreCancel) {
    CheckTask(task);
    // The flag is captured by value because the handler may run long after this call has returned.
    task->Fail([ignoreCancel](const std::exception_ptr& error) {
        if (ignoreCancel && detail::IsCancellation(error)) {
            return;
        }
        std::rethrow_exception(error);
    });
}

IZeloTaskPtr<> ZeloTasksUtilities::OrTimeout(const IZeloTaskPtr<>& task, int milliseconds,
                                             const std::string& timeoutMessage) {
    return OrTimeout(task, vanta::TimeSpan::FromMilliseconds(milliseconds), timeoutMessage);
}

IZeloTaskPtr<> ZeloTasksUtilities::OrTimeout(const IZeloTaskPtr<>& task, vanta::TimeSpan timeout,
                                             const std::string& timeoutMessage) {
    CheckTask(task);
    // A completed task is returned as it is, without starting a timer, so even a zero timeout
    // cannot override its outcome.
    if (task->Status() != ZeloTaskStatus::Pending) {
        return task;
    }
    IZeloTaskPtr<> delay = Delay(timeout);
    std::string message = TimeoutMessage(timeout, timeoutMessage);
    // The winner is recognised by pointer identity, which is why `delay` is captured. If the task
    // rejects 2 s into a 5 s timeout, it is the winner, and returning it passes its own error on.
    return WaitAny(task, delay)->Then([task, delay, message](const IZeloTaskPtr<>& winner) -> IZeloTaskPtr<> {
        if (winner == delay) {
            throw vanta::TimeoutError(message);
        }
        return task;
    });
}

void ZeloTasksUtilities::CheckTask(const IZeloTaskPtr<>& task) {
    if (!task) {
        throw vanta::ArgumentNullError("task");
    }
}

std::string ZeloTasksUtilities::TimeoutMessage(vanta::TimeSpan timeout, const std::string& timeoutMessage) {
    char seconds[64];
    // to_chars writes no terminator, so the string is cut at `end`. With 1500 ms and no custom
    // text the message is "Task timeout 1.5 s".
    auto end = std::to_chars(seconds, seconds + sizeof(seconds), timeout.TotalSeconds()).ptr;
    return (timeoutMessage.empty() ? std::string("Task timeout") : timeoutMessage) + " " +
           std::string(seconds, end) + " s";
}

} // namespace korvane::tessel::zelotasks
