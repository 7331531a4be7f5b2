#pragma once
// The calls of one frame stage, run in place each frame in the order they were added. A call
// added while the list runs waits for the next run; one removed while the list runs is skipped,
// and is kept alive until the run is over, as it may be the one running.
#include "platform/core/Event.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vanta {

class FrameHookList {
public:
    SubscriptionId Add(std::function<void()> call) {
        _entries.push_back(std::make_unique<Entry>(Entry{++_lastId, std::move(call), false}));
        return _lastId;
    }
    // Unknown ids are ignored.
    void Remove(SubscriptionId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->Id != id || (*it)->Removed) {
                continue;
            }
            if (_running > 0) {
                (*it)->Removed = true;
                _removedWhileRunning = true;
            } else {
                _entries.erase(it);
            }
            return;
        }
    }
    // guard(call) runs one call, so that the caller decides what an error does.
    template <typename Guard> void Run(Guard&& guard) {
        ++_running;
        // Entries stay where they are while running (only the end of the outermost run drops
        // removed ones), so an index stays valid whatever a call adds or removes.
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
            Entry& entry = *_entries[i];
            if (!entry.Removed) {
                guard(entry.Call);
            }
        }
        if (--_running == 0 && _removedWhileRunning) {
            _removedWhileRunning = false;
            std::erase_if(_entries, [](const auto& entry) { return entry->Removed; });
        }
    }
    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        SubscriptionId Id;
        std::function<void()> Call;
        bool Removed;
    };
    std::vector<std::unique_ptr<Entry>> _entries;
    SubscriptionId _lastId = 0;
    int _running = 0;
    bool _removedWhileRunning = false;
};

} // namespace vanta
