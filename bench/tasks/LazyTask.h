#pragma once
// The baseline the task library is measured against: about the least a coroutine task can be.
// Lazy (starts when awaited or started), one result or error, one awaiting coroutine resumed by
// symmetric transfer, the frame freed by its one owner. No callbacks, no status, no cancellation.
#include <coroutine>
#include <exception>
#include <utility>

namespace bench {

template <typename T> class LazyTask {
public:
    struct promise_type {
        T value{};
        std::exception_ptr error;
        std::coroutine_handle<> continuation = std::noop_coroutine();

        LazyTask get_return_object() { return LazyTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct TransferToContinuation {
                bool await_ready() const noexcept { return false; }
                std::coroutine_handle<>
                await_suspend(std::coroutine_handle<promise_type> self) const noexcept {
                    return self.promise().continuation;
                }
                void await_resume() const noexcept {}
            };
            return TransferToContinuation{};
        }
        void return_value(T result) { value = std::move(result); }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    LazyTask(LazyTask&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    LazyTask(const LazyTask&) = delete;
    LazyTask& operator=(const LazyTask&) = delete;
    LazyTask& operator=(LazyTask&&) = delete;
    ~LazyTask() {
        if (_handle) {
            _handle.destroy();
        }
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        _handle.promise().continuation = awaiting;
        return _handle;
    }
    T await_resume() { return Result(); }

    // Runs the body from outside a coroutine, up to its first suspension or its end.
    void Start() { _handle.resume(); }
    bool IsDone() const { return _handle.done(); }
    T Result() {
        if (_handle.promise().error) {
            std::rethrow_exception(_handle.promise().error);
        }
        return std::move(_handle.promise().value);
    }

private:
    explicit LazyTask(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// The baseline's completion source: a value and the one coroutine waiting for it.
template <typename T> class LazySignal {
public:
    bool await_ready() const noexcept { return _set; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { _waiter = waiter; }
    T await_resume() { return _value; }

    void SetValue(T value) {
        _value = std::move(value);
        _set = true;
        if (_waiter) {
            std::exchange(_waiter, nullptr).resume();
        }
    }

private:
    T _value{};
    bool _set = false;
    std::coroutine_handle<> _waiter;
};

} // namespace bench
