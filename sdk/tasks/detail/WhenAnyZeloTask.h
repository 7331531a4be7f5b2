#pragma once
#include "sdk/tasks/detail/ZeloTask.h"

#include <memory>
#include <vector>

namespace korvane::tessel::zelotasks::detail {

// The first element to complete decides: its success makes it the result, its failure the error.
class WhenAnyZeloTask final : public ZeloTask<IZeloTaskPtr<>> {
public:
    static IZeloTaskPtr<IZeloTaskPtr<>> Create(const std::vector<IZeloTaskPtr<>>& tasks);
    // Only the elements complete it.
    void Dispose() override;

private:
    struct ElementNode final : CallbackNode {
        ElementNode() : CallbackNode(true, true) {}
        void Fire(IZeloTask<void>& source, bool run) override;
        WhenAnyZeloTask* Owner = nullptr;
    };

    explicit WhenAnyZeloTask(std::size_t count);
    void Init(const std::vector<IZeloTaskPtr<>>& tasks);
    void Decide(IZeloTask<void>& element, DispatchMode mode);

    std::unique_ptr<ElementNode[]> _nodes;
    // Elements still registered.
    std::size_t _waiting = 0;
};

} // namespace korvane::tessel::zelotasks::detail
