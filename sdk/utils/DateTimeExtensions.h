#pragma once
// Unix time conversions. A local or unspecified date-time is converted from local time to UTC
// first; results are UTC. Values outside the DateTime range raise ArgumentOutOfRangeError.
#include "platform/core/DateTime.h"

#include <concepts>
#include <cstdint>

namespace korvane::tessel::utils {

class DateTimeExtensions {
public:
    // Whole seconds since 1970-01-01 UTC, rounded down.
    static std::int64_t ToUnixTimestamp(const vanta::DateTime& dateTime);
    // The same whole seconds, as a double without fraction.
    static double ToDoubleUnixTimestamp(const vanta::DateTime& dateTime);
    // Whole milliseconds since the epoch, rounded down.
    static std::int64_t ToUnixTimestampMilliseconds(const vanta::DateTime& dateTime);

    static vanta::DateTime FromUnixTimestamp(std::int64_t seconds);
    template <std::integral T> static vanta::DateTime FromUnixTimestamp(T seconds) {
        return FromUnixTimestamp(static_cast<std::int64_t>(seconds));
    }
    // Keeps fractions of a second: seconds x 10 000 000, truncated toward zero, in ticks.
    static vanta::DateTime FromUnixTimestamp(double seconds);
    static vanta::DateTime AsUnixTime(std::int64_t seconds) { return FromUnixTimestamp(seconds); }
    static vanta::DateTime FromUnixTimestampMilliseconds(std::int64_t milliseconds);

private:
    static vanta::DateTime Origin() { return vanta::DateTime::UnixEpoch(); }
    static vanta::DateTime FromEpochUnits(std::int64_t count, std::int64_t ticksPerUnit);
};

} // namespace korvane::tessel::utils
