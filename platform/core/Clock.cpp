/*
 * Supplies the current UTC time, from the installed clock if there is one and otherwise from the
 * system clock.
 */
#include "Clock.h"

#include <chrono>

namespace vanta {

DateTime SystemClock::UtcNow() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 nanoseconds.
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

IClock& Clock::Current() {
    static SystemClock system;
    IClock* installed = Installed<IClock>::Get();
    return installed ? *installed : system;
}

} // namespace vanta
