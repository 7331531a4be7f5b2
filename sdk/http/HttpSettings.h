#pragma once
#include "platform/core/Errors.h"
#include "platform/core/TimeSpan.h"

#include <optional>

namespace korvane::tessel::network {

struct HttpSettings {
    // A ready value for callers; nothing applies it by itself.
    static constexpr vanta::TimeSpan DefaultTimeout = vanta::TimeSpan(0, 0, 60);

    // Without a timeout the engine's own default applies.
    HttpSettings() = default;
    explicit HttpSettings(vanta::TimeSpan requestTimeout) : RequestTimeout(requestTimeout) {
        if (requestTimeout < vanta::TimeSpan::Zero()) {
            throw vanta::ArgumentOutOfRangeError("requestTimeout", "The request timeout cannot be negative");
        }
    }

    std::optional<vanta::TimeSpan> RequestTimeout;
};

} // namespace korvane::tessel::network
