/*
 * Ties three screen classes to string names in the component registry, each name spelled exactly
 * like its class.
 */
#include "game/screens/ResultScreensComponents.h"

#include "game/screens/GameOverUI.h"
#include "game/screens/RewardMultiplyerUI.h"
#include "game/screens/SettingsUI.h"

void RegisterResultScreensComponents(vanta::ComponentRegistry& registry) {
    registry.Register<GameOverUI>("GameOverUI");
    registry.Register<RewardMultiplyerUI>("RewardMultiplyerUI");
    registry.Register<SettingsUI>("SettingsUI");
}
