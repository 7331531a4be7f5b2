/*
 * Declares a task that completes when a whole collection has, with the state its elements share.
 * Create builds the task and subscribes it through Init; each pending element then reports through
 * its own node. The count, the errors and the success flag gather the outcomes until the last
 * report.
 */
#pragma once
#include "sdk/tasks/CancellationStrategy.h"
#include "sdk/tasks/detail/ZeloTask.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane::tessel::zelotasks::detail {

class WhenAllZeloTask final : public ZeloTask<void> {
public:
    static IZeloTaskPtr<> Create(const std::vector<IZeloTaskPtr<>>& tasksCollection,
                                 CancellationStrategy strategy);

private:
    // One registration per element, allocated together.
    struct ElementNode final : CallbackNode {
        ElementNode() : CallbackNode(true, true) {}
        void Fire(IZeloTask<void>& source, bool run) override;
        // Set only for elements that were pending when Init reached them.
        WhenAllZeloTask* Owner = nullptr;
    };

    WhenAllZeloTask(std::size_t count, CancellationStrategy strategy);
    void Init(const std::vector<IZeloTaskPtr<>>& tasksCollection);
    void CompleteSuccess(DispatchMode mode);
    void CompleteWithError(std::exception_ptr error, DispatchMode mode);
    void CheckCompletion(DispatchMode mode);
    bool MayFoldCancellations() const;

    std::vector<std::exception_ptr> _error;
    // True until an element resolves.
    bool _allFailed = true;
    // Starts at one on behalf of Init, which gives it back after its loop.
    std::int32_t _waitingCount = 1;
    CancellationStrategy _strategy;
    // Sized once and never regrown, because the elements' callback lists point into it. Null for
    // an empty collection.
    std::unique_ptr<ElementNode[]> _nodes;
};

} // namespace korvane::tessel::zelotasks::detail
