/*
 * Averages the progress of several sources and raises its own event when that average moves.
 * Construction checks the sources, subscribes to them and computes a first value; after that, an
 * event from a source leads to a fresh average over all of them, and the number the event carries
 * is ignored.
 */
#include "sdk/tasks/progress/CompositeProgressTracker.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane::tessel::zelotasks::progress {

namespace {
// Equality within a relative millionth, or a few of the smallest floats near zero.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8);
}
} // namespace

CompositeProgressTracker::CompositeProgressTracker(Sources trackersCollection)
    : _trackersCollection(std::move(trackersCollection)) {
    Init();
}

CompositeProgressTracker::CompositeProgressTracker(Sources trackersCollection,
                                                   std::function<void(float)> onProgressChanged)
    : _trackersCollection(std::move(trackersCollection)) {
    // Attached before Init, so the handler also hears the first average when it differs from the
    // initial 0; with no sources that is 1.
    _onProgressChanged += std::move(onProgressChanged);
    Init();
}

CompositeProgressTracker::~CompositeProgressTracker() {
    for (std::size_t i = 0; i < _subscriptions.size(); ++i) {
        _trackersCollection[i]->OnProgressChanged() -= _subscriptions[i];
    }
}

void CompositeProgressTracker::Init() {
    // Checked in a separate pass before subscribing: a throwing constructor runs no destructor, so
    // handlers already attached would keep a dangling this.
    for (const auto& source : _trackersCollection) {
        if (!source) {
            throw vanta::ArgumentNullError("trackersCollection");
        }
    }
    for (const auto& source : _trackersCollection) {
        ++_count;
        _subscriptions.push_back(source->OnProgressChanged() +=
                                 [this](float value) { HandleProgressChanged(value); });
    }
    UpdateProgress();
}

void CompositeProgressTracker::HandleProgressChanged(float) {
    UpdateProgress();
}

void CompositeProgressTracker::UpdateProgress() {
    float sum = 0.0f;
    for (const auto& source : _trackersCollection) {
        sum += source->Progress();
    }
    const float value = _count <= 0 ? 1.0f : std::clamp(sum / static_cast<float>(_count), 0.0f, 1.0f);
    if (Approximately(value, _progress)) {
        return;
    }
    // Stored before raising the event, so a handler reading Progress() gets the new value.
    _progress = value;
    _onProgressChanged.Invoke(value);
}

} // namespace korvane::tessel::zelotasks::progress
