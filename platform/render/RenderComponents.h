#pragma once
#include "platform/engine/ComponentRegistry.h"

namespace vanta {

// "Renderer" (any renderer, for references), "MeshRenderer", "SpriteRenderer", "Camera",
// "VirtualCamera", "CameraBrain", "ParticleSystem", "SceneRenderSettings", and the
// enumerations PrimitiveShape and FogMode by name.
void RegisterRenderComponents(ComponentRegistry& registry);

} // namespace vanta
