#include "game/GameComponents.h"

#include "game/composition/DIService.h"
#include "game/composition/SceneletEvents.h"
#include "game/race/RaceComponents.h"

void RegisterGameComponents(vanta::ComponentRegistry& registry) {
    registry.Register<DIService>("DIService");
    registry.Register<SceneletEvents>("SceneletEvents");
    RegisterRaceComponents(registry);
}
