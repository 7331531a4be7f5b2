#pragma once
// Null-safe callback dispatch: an empty callback, or an event nobody listens to, is skipped.
#include "platform/core/Event.h"

#include <utility>

namespace korvane::tessel::utils {

struct ActionExtensions {
    template <typename Action, typename... Args>
    requires(sizeof...(Args) <= 4) static void Dispatch(const Action& action, Args&&... args) {
        if (action) {
            action(std::forward<Args>(args)...);
        }
    }

    template <typename... EventArgs, typename... Args>
    requires(sizeof...(Args) <= 4) static void Dispatch(const vanta::Event<EventArgs...>& action,
                                                        Args&&... args) {
        if (!action.Empty()) {
            action.Invoke(std::forward<Args>(args)...);
        }
    }
};

} // namespace korvane::tessel::utils
