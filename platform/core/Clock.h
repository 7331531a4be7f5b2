#pragma once
// The time source of the whole process. The window uses the system clock; headless runs and
// tests install a virtual clock that the frame loop advances, so every reader of time
// (engine time, delays, timeouts, DateTime::Now) moves with it.
#include "DateTime.h"
#include "Installed.h"

namespace vanta {

class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime UtcNow() const = 0;
};

class SystemClock final : public IClock {
public:
    DateTime UtcNow() const override;
};

class VirtualClock final : public IClock {
public:
    explicit VirtualClock(DateTime startUtc = DateTime(2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc))
        : _now(startUtc) {}
    DateTime UtcNow() const override { return _now; }
    void Advance(TimeSpan span) { _now = _now + span; }
    void Set(DateTime utc) { _now = DateTime::SpecifyKind(utc, DateTimeKind::Utc); }

private:
    DateTime _now;
};

template <> inline constexpr bool IsInstalledService<IClock> = true;

namespace Clock {
// The installed clock; the system clock when none is installed.
IClock& Current();
} // namespace Clock

} // namespace vanta
