#include "game/screens/GiftCountdown.h"

vanta::TimeSpan GiftCountdown::NextTick(vanta::TimeSpan left) {
    if (left <= vanta::TimeSpan::Zero()) {
        return vanta::TimeSpan::FromMilliseconds(GiftCountdownRefreshMilliseconds);
    }
    // Seconds are shown truncated, so the text changes one tick past the whole second.
    return vanta::TimeSpan(left.Ticks() % vanta::TimeSpan::TicksPerSecond + 1);
}

vanta::CancellationToken GiftCountdown::Start(const vanta::CancellationToken& showing) {
    Stop();
    _source = vanta::CancellationTokenSource::CreateLinked({showing});
    return _source->Token();
}

void GiftCountdown::Stop() {
    if (_source && !_source->IsCancellationRequested()) {
        _source->Cancel();
    }
}
