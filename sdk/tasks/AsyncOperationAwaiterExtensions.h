/*
 * Polls an engine operation from a coroutine. Both public overloads check the operation pointer,
 * then await one private loop that reports progress, yields a frame and looks again. The overloads
 * own the shared pointers in their coroutine frames, while the loop works on a bare reference and
 * pointer, so its caller must stay suspended on it until it ends.
 */
#pragma once
// Waiting for an engine operation while reporting its progress once per frame, and 1 at the end.
#include "platform/core/AsyncOperation.h"
#include "platform/core/Errors.h"
#include "sdk/tasks/IZeloTask.h"
#include "sdk/tasks/NextFrame.h"
#include "sdk/tasks/detail/AsyncStateMachineTask.h"
#include "sdk/tasks/progress/IProgressTracker.h"

#include <concepts>
#include <memory>

namespace korvane::tessel::zelotasks {

struct AsyncOperationAwaiterExtensions {
    // Shared pointers keep the operation and the tracker alive across frames.
    static IZeloTaskPtr<>
    WithProgressTracker(std::shared_ptr<vanta::AsyncOperation> asyncOperation,
                        std::shared_ptr<progress::IProgressTracker<float>> progressTracker) {
        // Track borrows from this frame's parameters, which live until the await is over. A null
        // tracker passes through here and is refused inside Track.
        co_await Track(*Checked(asyncOperation), progressTracker.get());
    }

    // A derived operation (a web request, a resource load) is the result.
    template <typename TOperation>
    requires(
        std::derived_from<TOperation, vanta::AsyncOperation> &&
        !std::same_as<
            TOperation,
            vanta::
                AsyncOperation>) static IZeloTaskPtr<std::
                                                         shared_ptr<
                                                             TOperation>> WithProgressTracker(std::
                                                                                                  shared_ptr<
                                                                                                      TOperation>
                                                                                                      asyncOperation,
                                                                                              std::shared_ptr<
                                                                                                  progress::
                                                                                                      IProgressTracker<
                                                                                                          float>>
                                                                                                  progressTracker) {
        co_await Track(*Checked(asyncOperation), progressTracker.get());
        // Reached only when Track ended without an error; the caller gets the pointer it passed
        // in, still typed as the derived operation.
        co_return asyncOperation;
    }

private:
    // Returns the same pointer by reference, so the check can sit inside the dereference without
    // touching the share count.
    template <typename P> static const P& Checked(const P& pointer) {
        if (!pointer) {
            throw vanta::NullReferenceError();
        }
        return pointer;
    }

    static IZeloTaskPtr<> Track(vanta::AsyncOperation& asyncOperation,
                                progress::IProgressTracker<float>* progressTracker) {
        // Tested before the loop, so a null tracker fails even when the operation is already done.
        if (!progressTracker) {
            throw vanta::NullReferenceError();
        }
        // An operation seen at 0.25 and 0.6 on two frames and then done reports 0.25, 0.6, 1; one
        // that is done at the start reports only 1.
        while (!asyncOperation.IsDone()) {
            progressTracker->ReportProgress(asyncOperation.Progress());
            co_await NextFrame();
        }
        progressTracker->ReportProgress(1.0f);
    }
};

} // namespace korvane::tessel::zelotasks
