/*
 * Passes one registry through the registration function of each component group, and keeps no
 * state of its own.
 */
#include "app/EveryComponent.h"

#include "game/GameComponents.h"
#include "game/scenes/SceneComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/RegisterUiComponents.h"
#include "ui/base/UiBaseComponents.h"
#include "ui/screens/MetaScreensComponents.h"
#include "ui/screens/ResultScreensComponents.h"

void RegisterEveryComponent(vanta::ComponentRegistry& registry) {
    vanta::RegisterPhysicsComponents(registry);
    vanta::RegisterRenderComponents(registry);
    vanta::RegisterAnimationComponents(registry);
    vanta::ui::RegisterUiComponents(registry);
    // From here on the groups are the game's own; the four above are the platform's. A new group
    // with its own registration function needs a call in this list.
    RegisterUiBaseComponents(registry);
    RegisterResultScreensComponents(registry);
    RegisterMetaScreensComponents(registry);
    RegisterGameComponents(registry);
    RegisterSceneComponents(registry);
}
