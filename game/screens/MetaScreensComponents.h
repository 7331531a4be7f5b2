#pragma once
#include "platform/engine/ComponentRegistry.h"

// The coins and keys widgets, the chests screen, the skins shop, the gift widget and window,
// and the controls that open and show them (with ScreenOpener, one of the UI base).
void RegisterMetaScreensComponents(vanta::ComponentRegistry& registry);
