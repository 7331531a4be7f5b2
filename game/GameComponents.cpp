/*
 * Ties three component classes to the text names they are looked up by, then passes the same
 * registry on for the race components.
 */
#include "game/GameComponents.h"

#include "game/composition/DIService.h"
#include "game/composition/SceneletEvents.h"
#include "game/materials/MaterialReplacement.h"
#include "game/race/RaceComponents.h"

void RegisterGameComponents(vanta::ComponentRegistry& registry) {
    registry.Register<DIService>("DIService");
    registry.Register<SceneletEvents>("SceneletEvents");
    registry.Register<MaterialReplacement>("MaterialReplacement");
    RegisterRaceComponents(registry);
}
