#pragma once
// The task of completion sources. It counts the sources that share it: once the last one has
// gone with the task still pending, nothing can complete it, so its callbacks could never run
// and it lets go of what they hold (typically the frame of a method parked on it, which holds
// the task in turn).
#include "sdk/tasks/detail/ZeloTask.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace korvane::tessel::zelotasks::detail {

template <typename T> class SourcedZeloTask final : public ZeloTask<T> {
public:
    void AddSource() { ++_sources; }
    void ReleaseSource() {
        if (--_sources == 0 && this->Status() == ZeloTaskStatus::Pending) {
            this->ReleaseCallbacks();
        }
    }

private:
    // Without registrations, an error or a value with a destructor, freeing the task can release
    // no other object, so it needs no turn. The type is final, so this deletes without a second
    // virtual call.
    [[gnu::flatten]] void LastReferenceGone() override {
        if (std::is_void_v<T> || std::is_trivially_destructible_v<T>) {
            if (this->HoldsNothing()) {
                delete this;
                return;
            }
        }
        this->DestroyInTurn(*this, [this] { delete this; });
    }

    void DestroySelf() override { delete this; }

    std::uint32_t _sources = 0;
};

// One completion source's share of its task.
template <typename T> class SourceShare {
public:
    SourceShare() = default;
    explicit SourceShare(SourcedZeloTask<T>* task) : _task(task) {
        if (task) {
            task->AddSource();
        }
    }
    SourceShare(const SourceShare& other) : SourceShare(other._task.Get()) {}
    SourceShare(SourceShare&& other) noexcept : _task(std::move(other._task)) {}
    SourceShare& operator=(SourceShare other) noexcept {
        std::swap(_task, other._task);
        return *this;
    }
    ~SourceShare() {
        if (_task) {
            _task->ReleaseSource();
        }
    }

    SourcedZeloTask<T>* Get() const { return _task.Get(); }
    SourcedZeloTask<T>* operator->() const { return _task.Get(); }
    explicit operator bool() const { return static_cast<bool>(_task); }

private:
    ZeloTaskPtr<SourcedZeloTask<T>> _task;
};

} // namespace korvane::tessel::zelotasks::detail
