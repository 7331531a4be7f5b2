#pragma once
#include "platform/engine/ComponentRegistry.h"

// "GameOverUI", "RewardMultiplyerUI" and "SettingsUI".
void RegisterResultScreensComponents(vanta::ComponentRegistry& registry);
