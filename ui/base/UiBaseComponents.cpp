/*
 * Binds the component types of the UI base to string names in the registry it is given.
 */
#include "ui/base/UiBaseComponents.h"

#include "ui/base/ColliderHelper.h"
#include "ui/base/ColliderHelper2d.h"
#include "ui/base/DragListener.h"
#include "ui/base/EULA.h"
#include "ui/base/ProjectNameUI.h"
#include "ui/base/SafeScreenHelper.h"
#include "ui/base/ScreenOpener.h"

// Each name matches its class name. A new component needs its include, a line here and a mention
// in the header's list.
void RegisterUiBaseComponents(vanta::ComponentRegistry& registry) {
    registry.Register<EULA>("EULA");
    registry.Register<ProjectNameUI>("ProjectNameUI");
    registry.Register<SafeScreenHelper>("SafeScreenHelper");
    registry.Register<ColliderHelper>("ColliderHelper");
    registry.Register<ColliderHelper2d>("ColliderHelper2d");
    registry.Register<DragListener>("DragListener");
    registry.Register<ScreenOpener>("ScreenOpener");
}
