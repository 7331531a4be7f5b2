#pragma once
// Cooperative cancellation: a source cancels once, its tokens report it, and registered
// callbacks run synchronously on the cancelling call (or at once when already cancelled).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vanta {

namespace detail {
struct CancellationState;
}

class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    // Removes the callback if it has not run yet. Safe to call more than once.
    void Dispose();
    bool IsActive() const;

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    std::weak_ptr<detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

class CancellationToken {
public:
    // The token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return _state != nullptr; }
    // Throws OperationCanceledError when cancelled.
    void ThrowIfCancellationRequested() const;
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const { return _state == other._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Its tokens stay uncancelled for good; the callbacks registered on them are released.
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source that is cancelled as soon as any of the given tokens is.
    static std::unique_ptr<CancellationTokenSource>
    CreateLinked(const std::vector<CancellationToken>& tokens);

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const;
    // Runs every registered callback in registration order; the second call does nothing.
    // Errors thrown by callbacks are collected and rethrown together as an AggregateError.
    void Cancel();

private:
    static void CancelState(const std::shared_ptr<detail::CancellationState>& state);
    std::shared_ptr<detail::CancellationState> _state;
    std::vector<CancellationTokenRegistration> _links;
};

} // namespace vanta
