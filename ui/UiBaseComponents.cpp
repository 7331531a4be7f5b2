/*
 * Registers the basic UI components, from the EULA and safe-area helpers to collider and drag
 * listeners, each under a string equal to its class name.
 */
#include "ui/UiBaseComponents.h"

#include "ui/ColliderHelper.h"
#include "ui/ColliderHelper2d.h"
#include "ui/DragListener.h"
#include "ui/EULA.h"
#include "ui/ProjectNameUI.h"
#include "ui/SafeScreenHelper.h"

void RegisterUiBaseComponents(vanta::ComponentRegistry& registry) {
    registry.Register<EULA>("EULA");
    registry.Register<ProjectNameUI>("ProjectNameUI");
    registry.Register<SafeScreenHelper>("SafeScreenHelper");
    registry.Register<ColliderHelper>("ColliderHelper");
    registry.Register<ColliderHelper2d>("ColliderHelper2d");
    registry.Register<DragListener>("DragListener");
}
