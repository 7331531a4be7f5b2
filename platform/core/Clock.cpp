/*
 * Keeps one process-wide pointer to the installed clock and falls back to a system clock while
 * that pointer is null.
 */
#include "Clock.h"

#include <chrono>

namespace vanta {

namespace {
IClock* installed = nullptr;
}

DateTime SystemClock::UtcNow() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // Dividing nanoseconds by 100 gives ticks: 1,500 ns become 15.
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

IClock& Clock::Current() {
    static SystemClock system;
    return installed ? *installed : system;
}

void Clock::SetCurrent(IClock* clock) {
    installed = clock;
}

ScopedClock::ScopedClock(IClock& clock) : _previous(installed) {
    installed = &clock;
}
ScopedClock::~ScopedClock() {
    // Nested scopes must end in reverse order of creation.
    installed = _previous;
}

} // namespace vanta
