/*
 * Measures the time since a stored start on each provider tick and ends the wait once the timeout
 * is met. Start subscribes to the ticks, and Stop or the destructor ends that subscription.
 * TimeoutReached runs the same check on demand, so it can raise OnTimeout in its caller's stack.
 */
#include "sdk/http/TimeoutModuleBase.h"

#include "platform/core/Errors.h"

#include <cstdint>
#include <limits>

namespace korvane::tessel::network {

TimeoutModuleBase::TimeoutModuleBase(std::shared_ptr<ITickProvider> tickProvider,
                                     std::shared_ptr<IDateProvider> timeProvider)
    : _tickProvider(std::move(tickProvider)), _timeProvider(std::move(timeProvider)) {
    if (!_tickProvider) {
        throw vanta::ArgumentNullError("tickProvider");
    }
    if (!_timeProvider) {
        throw vanta::ArgumentNullError("timeProvider");
    }
}

TimeoutModuleBase::~TimeoutModuleBase() {
    if (_active) {
        _tickProvider->OnTick() -= _tickSubscription;
    }
}

void TimeoutModuleBase::Start() {
    if (_active) {
        throw vanta::InvalidOperationError("TimeoutModule double start attempt");
    }
    _timeoutRiched = false;
    // Set before StartInternal, so an override may call UpdateTime, which throws while inactive.
    _active = true;
    _lastDateTime = _timeProvider->GetCurrentTime();
    StartInternal();
    _tickSubscription = _tickProvider->OnTick() += [this] { OnTick(); };
}

void TimeoutModuleBase::OnTick() {
    const std::int64_t ticks = (_timeProvider->GetCurrentTime() - _lastDateTime).Ticks();
    // A clock that moved back counts as no time passed, so the wait never ends early.
    const std::int64_t milliseconds = ticks > 0 ? ticks / vanta::TimeSpan::TicksPerMillisecond : 0;
    // Capped because a plain cast would wrap: 4294967296 ms would become 0 and look like no time
    // passed.
    const auto elapsed = static_cast<std::uint32_t>(
        std::min<std::int64_t>(milliseconds, std::numeric_limits<std::uint32_t>::max()));
    // With a timeout of 500, 499 ms keeps waiting and 500 ends it; a timeout of 0 ends at the
    // first check.
    if (elapsed < _timeout) {
        return;
    }
    // Stopping first lets an OnTimeout handler call Start again without the double start error,
    // and keeps a TimeoutReached call in a handler from re-entering this check.
    Stop();
    _timeoutRiched = true;
    _onTimeout.Invoke();
}

void TimeoutModuleBase::Stop() {
    if (!_active) {
        return;
    }
    _active = false;
    _tickProvider->OnTick() -= _tickSubscription;
    StopInternal();
}

void TimeoutModuleBase::Reset() {
    if (_active) {
        Stop();
    }
    _timeoutRiched = false;
}

bool TimeoutModuleBase::TimeoutReached() {
    if (_active) {
        OnTick();
    }
    return _timeoutRiched;
}

void TimeoutModuleBase::UpdateTime() {
    if (!_active) {
        throw vanta::InvalidOperationError("Try to update TimeoutModule in passive state");
    }
    _lastDateTime = _timeProvider->GetCurrentTime();
}

} // namespace korvane::tessel::network
