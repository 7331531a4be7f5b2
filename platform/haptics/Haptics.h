#pragma once
// Vibration of the device, where it has a motor. The game asks for a rumble; a device without
// one, or a run without a window, does nothing.
#include "platform/core/Installed.h"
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
};

} // namespace vanta::haptics

template <> inline constexpr bool vanta::IsInstalledService<vanta::haptics::IHaptics> = true;
