#pragma once
#include "platform/engine/ComponentRegistry.h"

// "DIService", the composition root on the first scene's root object, and "SceneletEvents", the
// scene's relay of its notifications.
void RegisterCompositionComponents(vanta::ComponentRegistry& registry);
