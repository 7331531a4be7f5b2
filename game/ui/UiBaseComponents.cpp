/*
 * Binds each component type to the name the registry knows it by; BaseUI is not registered itself,
 * only classes built on it.
 */
#include "game/ui/UiBaseComponents.h"

#include "game/ui/ColliderHelper.h"
#include "game/ui/ColliderHelper2d.h"
#include "game/ui/DragListener.h"
#include "game/ui/EULA.h"
#include "game/ui/ProjectNameUI.h"
#include "game/ui/SafeScreenHelper.h"
#include "game/ui/ScreenOpener.h"

void RegisterUiBaseComponents(vanta::ComponentRegistry& registry) {
    // The names are plain strings, so renaming a class does not change its registered name.
    registry.Register<EULA>("EULA");
    registry.Register<ProjectNameUI>("ProjectNameUI");
    registry.Register<SafeScreenHelper>("SafeScreenHelper");
    registry.Register<ColliderHelper>("ColliderHelper");
    registry.Register<ColliderHelper2d>("ColliderHelper2d");
    registry.Register<DragListener>("DragListener");
    registry.Register<ScreenOpener>("ScreenOpener");
}
