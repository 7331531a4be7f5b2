#pragma once
// The listener list of a UI control (a button's click, a toggle's change): screens add their
// handlers when shown and drop them all when hidden.
#include "platform/core/Event.h"

#include <functional>
#include <utility>

namespace vanta::ui {

template <typename... Args> class UiEvent {
public:
    SubscriptionId AddListener(std::function<void(Args...)> listener) {
        return _listeners += std::move(listener);
    }
    void RemoveListener(SubscriptionId id) { _listeners -= id; }
    void RemoveAllListeners() { _listeners.Clear(); }
    std::size_t ListenerCount() const { return _listeners.Count(); }
    void Invoke(Args... args) const { _listeners.Invoke(args...); }

private:
    Event<Args...> _listeners;
};

} // namespace vanta::ui
