#pragma once
// Engine colours (0 to 1 a channel) as SDL's 8-bit ones.
#include "platform/core/Math.h"

#include <SDL.h>

#include <cmath>

namespace vanta {

inline Uint8 ColorChannel(float value) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(value) * 255.0f));
}

inline SDL_Color ToSdlColor(Color color) {
    return {ColorChannel(color.r), ColorChannel(color.g), ColorChannel(color.b), ColorChannel(color.a)};
}

} // namespace vanta
