#pragma once
#include "platform/engine/ComponentRegistry.h"

// The coins and keys widgets, the chests screen, the skins shop, the gift widget and window,
// and the controls that open and show them.
void RegisterMetaScreensComponents(vanta::ComponentRegistry& registry);
