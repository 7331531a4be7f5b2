#pragma once
// Rewarded advertisements. The game asks the installed provider to show one and hears once,
// on the main thread, whether the player earned the reward. A real network's provider can take
// the simulated one's place behind the same interface.
#include "platform/core/Installed.h"

#include <functional>

namespace vanta::ads {

enum class AdResult {
    // Watched to the end: grant the reward.
    Rewarded = 0,
    // Nothing could be shown; the answer comes at once.
    NotAvailable = 1,
};

class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;
    // onFinished runs exactly once, unless the provider is destroyed first. A request while an
    // advertisement is on screen is answered NotAvailable.
    virtual void ShowRewarded(std::function<void(AdResult)> onFinished) = 0;
    virtual bool IsShowing() const = 0;
};

class Ads {
public:
    // The installed provider; one that never has an advertisement when none is installed.
    static IAdsProvider& Current();
};

} // namespace vanta::ads

template <> inline constexpr bool vanta::IsInstalledService<vanta::ads::IAdsProvider> = true;
