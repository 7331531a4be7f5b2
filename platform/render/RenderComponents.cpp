/*
 * Enters the rendering components and their enumerations in the registry under fixed names. The
 * strings are separate from the C++ names, so renaming a class leaves existing data readable,
 * while changing a string breaks data that uses it.
 */
#include "RenderComponents.h"

#include "CameraBrain.h"
#include "MeshRenderer.h"
#include "ParticleSystem.h"
#include "SceneRenderSettings.h"
#include "SpriteRenderer.h"

namespace vanta {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Renderer>("Renderer");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraBrain>("CameraBrain");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<SceneRenderSettings>("SceneRenderSettings");
    // C++ gives enumerators no names at run time, so a shape added to PrimitiveShape needs an
    // entry here before data can name it.
    registry.RegisterEnum<PrimitiveShape>({{"Box", PrimitiveShape::Box},
                                           {"Sphere", PrimitiveShape::Sphere},
                                           {"Cylinder", PrimitiveShape::Cylinder},
                                           {"Capsule", PrimitiveShape::Capsule},
                                           {"Cone", PrimitiveShape::Cone},
                                           {"Plane", PrimitiveShape::Plane},
                                           {"Quad", PrimitiveShape::Quad}});
    // The same holds for FogMode, whose names are matched to values here.
    registry.RegisterEnum<FogMode>({{"Linear", FogMode::Linear},
                                    {"Exponential", FogMode::Exponential},
                                    {"ExponentialSquared", FogMode::ExponentialSquared}});
}

} // namespace vanta
