/*
 * Fills one registry by calling each module's own registration function, the platform's modules
 * first and then the game's.
 */
#include "app/drivers/EveryComponent.h"

#include "game/composition/CompositionComponents.h"
#include "game/materials/MaterialComponents.h"
#include "game/race/RaceComponents.h"
#include "game/scenes/SceneComponents.h"
#include "game/screens/MetaScreensComponents.h"
#include "game/screens/ResultScreensComponents.h"
#include "game/ui/UiBaseComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/RegisterUiComponents.h"

// Nothing here discovers types by itself: a new module whose components scenes name needs its call
// in this list, and a new component in an existing module belongs in that module's function.
void RegisterEveryComponent(vanta::ComponentRegistry& registry) {
    vanta::RegisterPhysicsComponents(registry);
    vanta::RegisterRenderComponents(registry);
    vanta::RegisterAnimationComponents(registry);
    vanta::ui::RegisterUiComponents(registry);
    RegisterUiBaseComponents(registry);
    RegisterResultScreensComponents(registry);
    RegisterMetaScreensComponents(registry);
    RegisterCompositionComponents(registry);
    RegisterMaterialComponents(registry);
    RegisterRaceComponents(registry);
    RegisterSceneComponents(registry);
}
