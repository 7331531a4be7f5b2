#pragma once
#include "platform/engine/ComponentRegistry.h"

// "GameOverUI", "RewardMultiplyerUI", "SettingsUI" and "SettingsUIOpener".
void RegisterResultScreensComponents(vanta::ComponentRegistry& registry);
