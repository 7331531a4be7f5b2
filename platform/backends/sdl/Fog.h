#pragma once
// How much of a surface shows through the fog of RenderSettings at a distance from the camera:
// 1 without fog, down to 0 where only the fog colour is left.
#include "platform/render/RenderSettings.h"

namespace vanta {

struct FogModel {
    // Takes the current RenderSettings.
    static FogModel FromRenderSettings();
    float Visibility(float distance) const;

    bool Enabled = false;
    FogMode Mode = FogMode::ExponentialSquared;
    float Density = 0.01f;
    float Start = 0;
    float End = 300;
};

} // namespace vanta
