#pragma once
// The refresh of a gift screen's countdown. It runs while the screen is shown and its object is
// active, and ticks once a second, just after the time left passes a whole second, so that the
// text changes with the seconds and nothing is polled between them.
#include "platform/core/Cancellation.h"
#include "platform/core/TimeSpan.h"

#include <memory>

// The longest wait between two refreshes of either gift screen: the countdown shows whole seconds.
inline constexpr int GiftCountdownRefreshMilliseconds = 1000;

class GiftCountdown {
public:
    // The wait from a time left to just past its next whole second; the longest wait once it is
    // overdue.
    static vanta::TimeSpan NextTick(vanta::TimeSpan left);

    // A token cancelled with showing's or by Stop; a running refresh is stopped first.
    vanta::CancellationToken Start(const vanta::CancellationToken& showing);
    void Stop();

private:
    std::unique_ptr<vanta::CancellationTokenSource> _source;
};
