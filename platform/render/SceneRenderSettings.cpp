/*
 * Copies the component's eight values over the process-wide RenderSettings, so the component
 * applied last decides the whole look.
 */
#include "SceneRenderSettings.h"

namespace vanta {

void SceneRenderSettings::Apply() const {
    RenderSettings::SetFog(_fog);
    RenderSettings::SetFogColor(_fogColor);
    RenderSettings::SetFogMode(_fogMode);
    RenderSettings::SetFogDensity(_fogDensity);
    RenderSettings::SetFogStartDistance(_fogStart);
    RenderSettings::SetFogEndDistance(_fogEnd);
    RenderSettings::SetAmbientLight(_ambient);
    RenderSettings::SetSkybox(_skybox);
}

} // namespace vanta
