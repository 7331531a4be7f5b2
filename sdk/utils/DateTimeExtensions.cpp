/*
 * Converts date-times to Unix seconds or milliseconds and back, with 100 ns ticks as the common
 * unit. Outgoing values are brought to UTC, measured from the epoch and divided down; incoming
 * integer counts share FromEpochUnits, while the double overload works out ticks itself to keep
 * fractions.
 */
#include "DateTimeExtensions.h"

#include "platform/core/Errors.h"

#include <cmath>

namespace korvane::tessel::utils {

using vanta::DateTime;
using vanta::DateTimeKind;
using vanta::TimeSpan;

namespace {

std::int64_t TicksSinceEpoch(const DateTime& dateTime) {
    const DateTime utc = dateTime.Kind() == DateTimeKind::Utc ? dateTime : dateTime.ToUniversalTime();
    return utc.Ticks() - DateTime::UnixEpochTicks;
}

// Integer division truncates toward zero, which would round times before 1970 up. For -15,000,000
// ticks and a divisor of 10,000,000 the quotient is -1 with a remainder, so the result is -2.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

[[noreturn]] void OutOfRange(const char* paramName) {
    throw vanta::ArgumentOutOfRangeError(paramName,
                                         "The value is outside the range of representable date-times.");
}

} // namespace

std::int64_t DateTimeExtensions::ToUnixTimestamp(const DateTime& dateTime) {
    return FloorDivide(TicksSinceEpoch(dateTime), TimeSpan::TicksPerSecond);
}

double DateTimeExtensions::ToDoubleUnixTimestamp(const DateTime& dateTime) {
    return static_cast<double>(ToUnixTimestamp(dateTime));
}

std::int64_t DateTimeExtensions::ToUnixTimestampMilliseconds(const DateTime& dateTime) {
    return FloorDivide(TicksSinceEpoch(dateTime), TimeSpan::TicksPerMillisecond);
}

// ticksPerUnit must be positive. Both limits are cut to whole units, so a count that passes
// multiplies to an offset within range.
DateTime DateTimeExtensions::FromEpochUnits(std::int64_t count, std::int64_t ticksPerUnit) {
    // Checked before multiplying so that huge inputs cannot overflow.
    if (count > (DateTime::MaxTicks - DateTime::UnixEpochTicks) / ticksPerUnit ||
        count < -DateTime::UnixEpochTicks / ticksPerUnit) {
        OutOfRange("value");
    }
    return DateTime(DateTime::UnixEpochTicks + count * ticksPerUnit, DateTimeKind::Utc);
}

DateTime DateTimeExtensions::FromUnixTimestamp(std::int64_t seconds) {
    return FromEpochUnits(seconds, TimeSpan::TicksPerSecond);
}

DateTime DateTimeExtensions::FromUnixTimestampMilliseconds(std::int64_t milliseconds) {
    return FromEpochUnits(milliseconds, TimeSpan::TicksPerMillisecond);
}

DateTime DateTimeExtensions::FromUnixTimestamp(double seconds) {
    const double ticks = std::trunc(seconds * static_cast<double>(TimeSpan::TicksPerSecond));
    // Written as negated comparisons because a comparison with NaN is false; testing for > and <
    // would let it through to the cast.
    if (!(ticks <= static_cast<double>(DateTime::MaxTicks - DateTime::UnixEpochTicks)) ||
        !(ticks >= -static_cast<double>(DateTime::UnixEpochTicks))) {
        OutOfRange("seconds"); // NaN lands here too
    }
    return Origin().AddTicks(static_cast<std::int64_t>(ticks));
}

} // namespace korvane::tessel::utils
