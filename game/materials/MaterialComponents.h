#pragma once
#include "platform/engine/ComponentRegistry.h"

// "MaterialReplacement", a level's switch between its material sets.
void RegisterMaterialComponents(vanta::ComponentRegistry& registry);
