/*
 * Holds one progress value and passes reports on to subscribers. Both ways of setting it go
 * through SetProgress, which stores the value before raising the event, so a handler reading
 * Progress() finds the new one.
 */
#pragma once
#include "sdk/tasks/progress/IProgressTracker.h"

#include <functional>
#include <utility>

namespace korvane::tessel::zelotasks::progress {

// Every report raises the event, also one that repeats the value.
template <typename T> class ProgressTracker : public IProgressTracker<T> {
public:
    ProgressTracker() = default;
    explicit ProgressTracker(T startValue) : _progress(std::move(startValue)) {}
    ProgressTracker(T startValue, std::function<void(T)> handler) : _progress(std::move(startValue)) {
        // The start value raises no event; the handler first hears of a later report.
        _onProgressChanged += std::move(handler);
    }

    vanta::Event<T>& OnProgressChanged() override { return _onProgressChanged; }
    T Progress() const override { return _progress; }
    void SetProgress(T value) {
        _progress = std::move(value);
        _onProgressChanged.Invoke(_progress);
    }
    void ReportProgress(T value) override { SetProgress(std::move(value)); }

private:
    T _progress{};
    vanta::Event<T> _onProgressChanged;
};

} // namespace korvane::tessel::zelotasks::progress
