#pragma once
// An engine operation that completes later on the main thread (scene load, resource load,
// web request). Derived types carry the result.
#include "Event.h"

#include <functional>

namespace vanta {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : _progress; }
    // Runs the callback when the operation completes, or at once when it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (_done) {
            callback(*this);
            return;
        }
        Completed += std::move(callback);
    }
    Event<AsyncOperation&> Completed;

protected:
    void SetProgress(float progress) { _progress = progress; }
    // Marks the operation done and raises Completed once.
    void Complete() {
        if (_done) {
            return;
        }
        _done = true;
        Completed.Invoke(*this);
        Completed.Clear();
    }

private:
    bool _done = false;
    float _progress = 0.0f;
};

} // namespace vanta
