#pragma once
// The process-wide look of the world: fog, ambient light and the sky. Scenes set them through a
// SceneRenderSettings component; Reset brings back the defaults.
#include "Material.h"

namespace vanta {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static bool Fog();
    static void SetFog(bool fog);
    static Color FogColor();
    static void SetFogColor(Color color);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    // For the exponential modes.
    static float FogDensity();
    static void SetFogDensity(float density);
    // For the linear mode: the fog starts at this distance from the camera and is full at the end.
    static float FogStartDistance();
    static void SetFogStartDistance(float distance);
    static float FogEndDistance();
    static void SetFogEndDistance(float distance);
    static Color AmbientLight();
    static void SetAmbientLight(Color color);
    // The sky's material (its main colour is the sky's colour), or nullptr to show the
    // camera's background colour.
    static MaterialPtr Skybox();
    static void SetSkybox(MaterialPtr skybox);

    static void Reset();
};

} // namespace vanta
