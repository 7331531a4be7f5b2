/*
 * Lets the registry find the MaterialReplacement component by its name string.
 */
#include "game/materials/MaterialComponents.h"

#include "game/materials/MaterialReplacement.h"

void RegisterMaterialComponents(vanta::ComponentRegistry& registry) {
    registry.Register<MaterialReplacement>("MaterialReplacement");
}
