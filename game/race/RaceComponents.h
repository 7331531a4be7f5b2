#pragma once
#include "platform/engine/ComponentRegistry.h"

// "CarPart", "Car", "CarMovement", "Finish", "CameraManager", "CameraHolder", "CollectableItem",
// "ItemsCollector", "PlayerController", and the PartType, UpgradeType and RaceState names.
void RegisterRaceComponents(vanta::ComponentRegistry& registry);
