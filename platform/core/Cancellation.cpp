#include "Cancellation.h"

#include "Errors.h"

#include <algorithm>

namespace vanta {

namespace detail {
struct CancellationState {
    bool cancelled = false;
    std::uint64_t lastId = 0;
    struct Entry {
        std::uint64_t id;
        std::function<void()> callback;
    };
    std::vector<Entry> callbacks;
};
} // namespace detail

void CancellationTokenRegistration::Dispose() {
    if (auto state = _state.lock()) {
        auto& list = state->callbacks;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& e) { return e.id == _id; }),
                   list.end());
    }
    _state.reset();
}

bool CancellationTokenRegistration::IsActive() const {
    auto state = _state.lock();
    if (!state) {
        return false;
    }
    return std::any_of(state->callbacks.begin(), state->callbacks.end(),
                       [this](const auto& e) { return e.id == _id; });
}

bool CancellationToken::IsCancellationRequested() const {
    return _state && _state->cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledError();
    }
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) {
        return {};
    }
    if (_state->cancelled) {
        callback();
        return {};
    }
    auto id = ++_state->lastId;
    _state->callbacks.push_back({id, std::move(callback)});
    return CancellationTokenRegistration(_state, id);
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() {
    for (auto& link : _links) {
        link.Dispose();
    }
    // Without its source a token can never be cancelled, so its callbacks can never run: let go
    // of what they hold (tokens that outlive the source would keep them, often in a cycle).
    // Moved out first, as releasing them may touch this state.
    auto callbacks = std::move(_state->callbacks);
    _state->callbacks.clear();
}

std::unique_ptr<CancellationTokenSource>
CancellationTokenSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
    auto source = std::make_unique<CancellationTokenSource>();
    // The links hold the state weakly, so a linked source may die before its parents.
    std::weak_ptr<detail::CancellationState> weak = source->_state;
    auto cancelLinked = [weak] {
        if (auto state = weak.lock()) {
            CancellationTokenSource::CancelState(state);
        }
    };
    for (const auto& token : tokens) {
        if (source->IsCancellationRequested()) {
            break;
        }
        source->_links.push_back(token.Register(cancelLinked));
    }
    return source;
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return _state->cancelled;
}

void CancellationTokenSource::Cancel() {
    CancelState(_state);
}

void CancellationTokenSource::CancelState(const std::shared_ptr<detail::CancellationState>& state) {
    if (state->cancelled) {
        return;
    }
    state->cancelled = true;
    std::vector<std::exception_ptr> errors;
    // Callbacks may dispose other registrations while we run, so take them one at a time.
    while (!state->callbacks.empty()) {
        auto entry = std::move(state->callbacks.front());
        state->callbacks.erase(state->callbacks.begin());
        try {
            entry.callback();
        } catch (...) {
            errors.push_back(std::current_exception());
        }
    }
    if (!errors.empty()) {
        throw AggregateError(std::move(errors));
    }
}

} // namespace vanta
