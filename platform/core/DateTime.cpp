/*
 * Converts between a tick count and calendar fields using whole-day integer arithmetic. Only ticks
 * and kind are stored, so the date getters recompute the calendar date through Civil on each call.
 * Arithmetic ends in a range-checked constructor and throws when the result leaves years 1 to
 * 9999, while the two time zone conversions clamp to that range instead.
 */
#include "DateTime.h"

#include "Clock.h"
#include "Errors.h"

#include <cstdio>
#include <ctime>

namespace vanta {

namespace {

// Comes to 719162, the shift between days counted from 0001-01-01, as in ticks, and days counted
// from 1970-01-01.
constexpr std::int64_t DaysTo1970 = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // falls at the very end of its year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. The 153/5 slope reproduces the month lengths: April is
    // month 1, and (153 + 2) / 5 = 31 days precede it.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 2024-03-01, era 5 and doe 8766 give 730485 + 8766 - 719468 = 19783.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil; the two must keep the same March-based year and the same offset.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections remove leap days so that the last day of a cycle stays in its own year: doe
    // 146096 becomes 145999, and dividing by 365 gives 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Rounds toward negative infinity where plain division rounds toward zero: -1 over 10 gives -1,
// not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw ArgumentOutOfRangeError(
            "ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
    // The month is tested before DaysInMonth is called, so a bad month gets this message and not
    // the one thrown there.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        throw ArgumentOutOfRangeError(
            {}, "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeError(
            {}, "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeError("millisecond");
    }
    std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DaysTo1970;
    _ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::UtcNow() {
    return Clock::Current().UtcNow();
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        throw ArgumentOutOfRangeError("month", "Month must be between one and twelve.");
    }
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

void DateTime::Civil(int& year, int& month, int& day) const {
    CivilFromDays(_ticks / TimeSpan::TicksPerDay - DaysTo1970, year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(y, m, d);
    return static_cast<int>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) -
                            DaysFromCivil(y, 1, 1)) +
           1;
}

// The added 1 lines day 0 up with Monday = 1, which relies on the enum starting at Sunday = 0.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<vanta::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // For a positive amount, comparing with the room left avoids forming a sum that could
    // overflow.
    if ((ticks > 0 && _ticks > MaxTicks - ticks) || (ticks < 0 && _ticks < -ticks)) {
        throw ArgumentOutOfRangeError(
            "value", "The added or subtracted value results in an un-representable DateTime.");
    }
    return DateTime(_ticks + ticks, _kind);
}

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    Civil(y, m, d);
    // Counts months from year 0 so that carries between years fall out of the division. 2024-01-31
    // plus 1 gives 24289, which is year 2024, month 2, and the day is then cut to 29.
    int total = y * 12 + (m - 1) + months;
    int ny = total / 12;
    int nm = total % 12 + 1;
    // Must precede the DaysInMonth calls, as a negative total can leave nm below 1.
    if (ny < 1 || ny > 9999) {
        throw ArgumentOutOfRangeError(
            "months", "The added or subtracted value results in an un-representable DateTime.");
    }
    int nd = d > DaysInMonth(ny, nm) ? DaysInMonth(ny, nm) : d;
    // Built at midnight with the time added back, which keeps ticks finer than the constructor's
    // milliseconds.
    return DateTime(ny, nm, nd, 0, 0, 0, 0, _kind).Add(TimeOfDay());
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) {
        return *this;
    }
    // Floored so that a time before 1970 with a fraction maps to the second that contains it.
    std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(_ticks - UnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset is added to the full tick count, so the fraction of a second survives.
    std::int64_t ticks = _ticks + static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
    ticks = ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
    return DateTime(ticks, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) {
        return *this;
    }
    int y, m, d;
    Civil(y, m, d);
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = m - 1;
    local.tm_mday = d;
    local.tm_hour = Hour();
    local.tm_min = Minute();
    local.tm_sec = Second();
    // A negative value makes mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    std::time_t seconds = std::mktime(&local);
    // mktime deals in whole seconds, so the fraction is taken from the original ticks.
    std::int64_t ticks = UnixEpochTicks + static_cast<std::int64_t>(seconds) * TimeSpan::TicksPerSecond +
                         _ticks % TimeSpan::TicksPerSecond;
    ticks = ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
    return DateTime(ticks, DateTimeKind::Utc);
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    Civil(y, m, d);
    char buffer[40];
    // The fraction is padded to seven digits, one per decimal place of a tick: 15000 ticks print
    // as ".0015000".
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", y, m, d, Hour(), Minute(),
                  Second(), static_cast<long long>(_ticks % TimeSpan::TicksPerSecond),
                  _kind == DateTimeKind::Utc ? "Z" : "");
    return buffer;
}

} // namespace vanta
