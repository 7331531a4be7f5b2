#pragma once
// Vibration of the device, where it has a motor. The game asks for a rumble; a device without
// one, or a run without a window, does nothing.
#include "platform/core/TimeSpan.h"

namespace vanta::haptics {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    // strength from 0 to 1.
    virtual void Rumble(float strength, TimeSpan length) = 0;
};

class Haptics {
public:
    // The installed device; one that does nothing when none is installed.
    static IHaptics& Current();
    // Installs a device (not owned); nullptr restores the one that does nothing.
    static void SetCurrent(IHaptics* haptics);
};

class ScopedHaptics {
public:
    explicit ScopedHaptics(IHaptics& haptics);
    ~ScopedHaptics();
    ScopedHaptics(const ScopedHaptics&) = delete;
    ScopedHaptics& operator=(const ScopedHaptics&) = delete;

private:
    IHaptics& _previous;
};

} // namespace vanta::haptics
