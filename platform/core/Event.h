#pragma once
// Ordered multicast callbacks. Raising works on a snapshot, so a callback may add or remove
// subscriptions (its own included) while the event is being raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vanta {

using SubscriptionId = std::uint64_t;

template <typename... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    SubscriptionId Subscribe(Callback callback) {
        SubscriptionId id = ++_lastId;
        _entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }

    // Removes the subscription; unknown ids are ignored.
    void Unsubscribe(SubscriptionId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->id == id) {
                _entries.erase(it);
                return;
            }
        }
    }

    SubscriptionId operator+=(Callback callback) { return Subscribe(std::move(callback)); }
    void operator-=(SubscriptionId id) { Unsubscribe(id); }

    void Invoke(Args... args) const {
        if (_entries.empty()) {
            return;
        }
        std::vector<std::shared_ptr<Callback>> snapshot;
        snapshot.reserve(_entries.size());
        for (const auto& entry : _entries) {
            snapshot.push_back(entry.callback);
        }
        for (const auto& callback : snapshot) {
            (*callback)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<Callback> callback;
    };
    std::vector<Entry> _entries;
    SubscriptionId _lastId = 0;
};

} // namespace vanta
