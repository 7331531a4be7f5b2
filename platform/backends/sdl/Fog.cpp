/*
 * Copies the fog settings into a plain value, so that Visibility depends on nothing but that copy
 * and the distance.
 */
#include "Fog.h"

#include <cmath>

namespace vanta {

FogModel FogModel::FromRenderSettings() {
    FogModel fog;
    fog.Enabled = RenderSettings::Fog();
    fog.Mode = RenderSettings::GetFogMode();
    fog.Density = RenderSettings::FogDensity();
    fog.Start = RenderSettings::FogStartDistance();
    fog.End = RenderSettings::FogEndDistance();
    return fog;
}

float FogModel::Visibility(float distance) const {
    if (!Enabled) {
        return 1;
    }
    switch (Mode) {
    case FogMode::Linear:
        // An empty or reversed range would divide by zero or turn the ramp round, so fog becomes a
        // hard step at Start.
        if (End <= Start) {
            return distance < Start ? 1.0f : 0.0f;
        }
        return Mathf::Clamp01((End - distance) / (End - Start));
    case FogMode::Exponential:
        return Mathf::Clamp01(std::exp(-Density * distance));
    case FogMode::ExponentialSquared:
        break;
    }
    float d = Density * distance;
    return Mathf::Clamp01(std::exp(-d * d));
}

} // namespace vanta
