#pragma once
#include "platform/engine/ComponentRegistry.h"

// Makes the game's component types known to scene and template files; the application calls
// it once on its engine's registry before the first scene loads.
void RegisterGameComponents(vanta::ComponentRegistry& registry);
