#pragma once
// Ready-made tasks, combinators and timed tasks. Timed tasks tick through the main thread's
// work queue and read the platform clock, so they follow a virtual clock in tests.
#include "platform/core/Cancellation.h"
#include "platform/core/Errors.h"
#include "platform/core/TimeSpan.h"
#include "sdk/tasks/CancellationStrategy.h"
#include "sdk/tasks/IZeloTask.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"
#include "sdk/tasks/detail/ZeloTask.h"

#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace korvane::tessel::zelotasks {

class ZeloTasksUtilities {
public:
    // Shared, completed once; handlers registered on them run at once and are not kept.
    static IZeloTaskPtr<> CompletedTask();
    static IZeloTaskPtr<> CanceledTask();

    template <typename T> static IZeloTaskPtr<T> GetCompletedTask(T result) {
        auto* task = new detail::ZeloTask<T>();
        IZeloTaskPtr<T> ptr(task);
        task->SetValue(std::move(result));
        return ptr;
    }
    static IZeloTaskPtr<> GetTaskWithError(std::exception_ptr error);
    template <typename T> static IZeloTaskPtr<T> GetTaskWithError(std::exception_ptr error) {
        auto* task = new detail::ZeloTask<T>();
        IZeloTaskPtr<T> ptr(task);
        task->Reject(std::move(error));
        return ptr;
    }
    // One shared cancelled task per result type.
    template <typename T> static IZeloTaskPtr<T> GetCanceledTask() {
        static const IZeloTaskPtr<T> value =
            GetTaskWithError<T>(std::make_exception_ptr(vanta::TaskCanceledError()));
        return value;
    }

    // Waits for the given running tasks one after another; fails with the first failure in order.
    static IZeloTaskPtr<> Sequence(const std::vector<IZeloTaskPtr<>>& tasksCollection);
    template <typename... Tasks>
    requires(std::convertible_to<const Tasks&, IZeloTaskPtr<>>&&...) static IZeloTaskPtr<> Sequence(
        const Tasks&... tasks) {
        return Sequence(std::vector<IZeloTaskPtr<>>{IZeloTaskPtr<>(tasks)...});
    }

    static IZeloTaskPtr<> WaitAll(CancellationStrategy strategy, const std::vector<IZeloTaskPtr<>>& tasks);
    static IZeloTaskPtr<> WaitAll(const std::vector<IZeloTaskPtr<>>& tasks) {
        return WaitAll(CancellationStrategy::Aggregate, tasks);
    }
    template <typename... Tasks>
    requires(std::convertible_to<const Tasks&, IZeloTaskPtr<>>&&...) static IZeloTaskPtr<> WaitAll(
        CancellationStrategy strategy, const Tasks&... tasks) {
        return WaitAll(strategy, std::vector<IZeloTaskPtr<>>{IZeloTaskPtr<>(tasks)...});
    }
    template <typename... Tasks>
    requires(std::convertible_to<const Tasks&, IZeloTaskPtr<>>&&...) static IZeloTaskPtr<> WaitAll(
        const Tasks&... tasks) {
        return WaitAll(CancellationStrategy::Aggregate,
                       std::vector<IZeloTaskPtr<>>{IZeloTaskPtr<>(tasks)...});
    }

    // The first task to complete decides; the result is that task. No tasks: pending for ever.
    static IZeloTaskPtr<IZeloTaskPtr<>> WaitAny(const std::vector<IZeloTaskPtr<>>& tasksCollection);
    template <typename... Tasks>
    requires(std::convertible_to<const Tasks&, IZeloTaskPtr<>>&&...) static IZeloTaskPtr<
        IZeloTaskPtr<>> WaitAny(const Tasks&... tasks) {
        return WaitAny(std::vector<IZeloTaskPtr<>>{IZeloTaskPtr<>(tasks)...});
    }

    // Resolves once `condition` returns false; checked now, then once per frame.
    static IZeloTaskPtr<> WaitWhile(std::function<bool()> condition,
                                    const vanta::CancellationToken& token = {});
    static IZeloTaskPtr<> Delay(int milliseconds, const vanta::CancellationToken& token = {});
    static IZeloTaskPtr<> Delay(vanta::TimeSpan time, const vanta::CancellationToken& token = {});

    // A callback that resolves `resultTask`; calling it twice fails with the status error.
    static std::function<void()> CallbackTask(IZeloTaskPtr<>& resultTask);
    template <typename T> static std::function<void(T)> CallbackTask(IZeloTaskPtr<T>& resultTask) {
        ZeloTaskCompletionSource<T> source;
        resultTask = source.ResultTask();
        return [source](T value) mutable { source.SetValue(std::move(value)); };
    }

    // Lets the task's error escape to whoever rejects it (or from here when it already is).
    static void RethrowError(const IZeloTaskPtr<>& task, bool ignoreCancel = false);

    // The task's outcome, or a timeout error if the time passes first. The task goes on running.
    static IZeloTaskPtr<> OrTimeout(const IZeloTaskPtr<>& task, int milliseconds,
                                    const std::string& timeoutMessage = {});
    static IZeloTaskPtr<> OrTimeout(const IZeloTaskPtr<>& task, vanta::TimeSpan timeout,
                                    const std::string& timeoutMessage = {});
    template <typename T>
    static IZeloTaskPtr<T> OrTimeout(const IZeloTaskPtr<T>& task, int milliseconds,
                                     const std::string& timeoutMessage = {}) {
        return OrTimeout(task, vanta::TimeSpan::FromMilliseconds(milliseconds), timeoutMessage);
    }
    template <typename T>
    static IZeloTaskPtr<T> OrTimeout(const IZeloTaskPtr<T>& task, vanta::TimeSpan timeout,
                                     const std::string& timeoutMessage = {}) {
        CheckTask(task);
        if (task->Status() != ZeloTaskStatus::Pending) {
            return task;
        }
        IZeloTaskPtr<> delay = Delay(timeout);
        std::string message = TimeoutMessage(timeout, timeoutMessage);
        return WaitAny(IZeloTaskPtr<>(task), delay)
            ->Then([task, delay, message](const IZeloTaskPtr<>& winner) -> IZeloTaskPtr<T> {
                if (winner == delay) {
                    throw vanta::TimeoutError(message);
                }
                return task;
            });
    }

private:
    static void CheckTask(const IZeloTaskPtr<>& task);
    static std::string TimeoutMessage(vanta::TimeSpan timeout, const std::string& timeoutMessage);
};

} // namespace korvane::tessel::zelotasks
