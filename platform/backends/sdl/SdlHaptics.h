#pragma once
// Rumble through SDL's haptic interface: the first haptic device that can rumble, looked for at
// the first rumble asked of a window run. Without one, rumbles do nothing.
#include "platform/haptics/Haptics.h"

#include <SDL.h>

namespace vanta {

class SdlHaptics final : public haptics::IHaptics {
public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Rumble(float strength, TimeSpan length) override;

private:
    void OpenFirst();

    bool _looked = false;
    bool _subsystem = false;
    SDL_Haptic* _device = nullptr;
};

} // namespace vanta
