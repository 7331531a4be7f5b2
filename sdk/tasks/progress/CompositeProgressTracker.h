#pragma once
// The average progress of several sources, each weighing the same, clamped to [0, 1].
#include "platform/core/Event.h"
#include "sdk/tasks/progress/IProgressSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvane::tessel::zelotasks::progress {

class CompositeProgressTracker final : public IProgressSource<float> {
public:
    using Sources = std::vector<std::shared_ptr<IProgressSource<float>>>;

    explicit CompositeProgressTracker(Sources trackersCollection);
    CompositeProgressTracker(Sources trackersCollection, std::function<void(float)> onProgressChanged);
    // Unsubscribes, so that a source outliving the tracker never calls into freed memory.
    ~CompositeProgressTracker() override;
    CompositeProgressTracker(const CompositeProgressTracker&) = delete;
    CompositeProgressTracker& operator=(const CompositeProgressTracker&) = delete;

    vanta::Event<float>& OnProgressChanged() override { return _onProgressChanged; }
    float Progress() const override { return _progress; }

private:
    void Init();
    void HandleProgressChanged(float value);
    void UpdateProgress();

    Sources _trackersCollection;
    std::vector<vanta::SubscriptionId> _subscriptions;
    std::int32_t _count = 0;
    float _progress = 0.0f;
    vanta::Event<float> _onProgressChanged;
};

} // namespace korvane::tessel::zelotasks::progress
