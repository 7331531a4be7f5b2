/*
 * Plays rumbles on one haptic device, which the first Rumble call searches for and the destructor
 * closes before quitting the subsystem.
 */
#include "SdlHaptics.h"

#include "SdlLibrary.h"

#include "platform/core/ConsoleLog.h"

#include <algorithm>
#include <exception>

namespace vanta {

SdlHaptics::~SdlHaptics() {
    if (_device) {
        Sdl().HapticClose(_device);
    }
    if (_subsystem) {
        Sdl().QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::OpenFirst() {
    // Set before anything can fail, so an unsuccessful search is not repeated at every rumble.
    _looked = true;
    try {
        const SdlLibrary& sdl = Sdl();
        _subsystem = sdl.InitSubSystem(SDL_INIT_HAPTIC) == 0;
        if (!_subsystem) {
            return;
        }
        for (int index = 0; index < sdl.NumHaptics() && !_device; ++index) {
            SDL_Haptic* device = sdl.HapticOpen(index);
            if (device && sdl.HapticRumbleSupported(device) == SDL_TRUE &&
                sdl.HapticRumbleInit(device) == 0) {
                _device = device;
            } else if (device) {
                // A device that opens but cannot rumble is closed again, and the loop moves on to
                // the next index.
                sdl.HapticClose(device);
            }
        }
        if (_device) {
            ConsoleLog::Log("Vibration through the first haptic device that can rumble.");
        }
    } catch (const std::exception& error) {
        ConsoleLog::Log(std::string("No vibration: ") + error.what());
    }
}

void SdlHaptics::Rumble(float strength, TimeSpan length) {
    if (!_looked) {
        OpenFirst();
    }
    if (_device) {
        // Whole milliseconds, rounded towards zero; a negative length becomes 0 instead of
        // wrapping to a huge unsigned value.
        const auto milliseconds =
            static_cast<Uint32>(std::max<std::int64_t>(0, length.Ticks() / TimeSpan::TicksPerMillisecond));
        Sdl().HapticRumblePlay(_device, std::clamp(strength, 0.0f, 1.0f), milliseconds);
    }
}

} // namespace vanta
