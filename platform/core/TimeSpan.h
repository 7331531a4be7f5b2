/*
 * Represents a duration as one signed 64-bit tick count, so arithmetic and comparison are plain
 * integer operations. Constructors and factories convert units into ticks, and the accessors
 * convert back, either as one component of the duration or as the whole duration in a single unit.
 * Factories taking a double round to the nearest tick.
 */
#pragma once
// A signed duration in 100 ns ticks.
#include <cmath>
#include <compare>
#include <cstdint>

namespace vanta {

class TimeSpan {
public:
    // One tick is 100 ns, so 10,000 of them make a millisecond. The larger units build on these
    // constants.
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    // Parts may exceed their usual range and simply add up: (0, 90, 0) equals (1, 30, 0). The
    // 64-bit constants make each product 64-bit although the parts are int.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    // With four or five arguments the first one is days, not hours as in the three-argument form.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                 seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    // The ends of the tick range, roughly 29,000 years either side of zero.
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
    static TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
    static TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
    static TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
    static TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // Days() to Milliseconds() give components, not totals. Integer division truncates toward zero
    // and the remainder keeps the sign, so minus 90 minutes reads as Hours() -1 and Minutes() -30.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }
    // The Total functions express the whole duration in one unit with its fraction: 90 minutes
    // gives TotalHours() 1.5, where Hours() gives 1.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }
    constexpr TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }

    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    // The product is computed in double and rounded to the nearest tick, halves away from zero: 3
    // ticks times 0.5 is 1.5, which becomes 2.
    TimeSpan operator*(double factor) const {
        return TimeSpan(static_cast<std::int64_t>(std::llround(_ticks * factor)));
    }
    constexpr TimeSpan& operator+=(TimeSpan other) {
        _ticks += other._ticks;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan other) {
        _ticks -= other._ticks;
        return *this;
    }
    // Compares the tick counts, the only member; defaulting it also provides equality.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // Shared by the double factories: 1.5 seconds times 10,000,000 ticks gives 15,000,000.
    static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
        return TimeSpan(static_cast<std::int64_t>(std::llround(value * static_cast<double>(ticksPerUnit))));
    }
    std::int64_t _ticks = 0;
};

} // namespace vanta
