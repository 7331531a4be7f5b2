#pragma once
#include "platform/engine/ComponentRegistry.h"

// "EULA", "ProjectNameUI", "SafeScreenHelper", "ColliderHelper", "ColliderHelper2d", "DragListener",
// "ScreenOpener".
void RegisterUiBaseComponents(vanta::ComponentRegistry& registry);
