#include "game/composition/CompositionComponents.h"

#include "game/composition/DIService.h"
#include "game/context/SceneletEvents.h"

void RegisterCompositionComponents(vanta::ComponentRegistry& registry) {
    registry.Register<DIService>("DIService");
    registry.Register<SceneletEvents>("SceneletEvents");
}
