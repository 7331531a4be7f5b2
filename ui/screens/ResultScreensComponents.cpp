/*
 * Gives the registry three screen classes under fixed text names, which do not follow a rename of
 * the class.
 */
#include "ui/screens/ResultScreensComponents.h"

#include "ui/screens/GameOverUI.h"
#include "ui/screens/RewardMultiplyerUI.h"
#include "ui/screens/SettingsUI.h"

void RegisterResultScreensComponents(vanta::ComponentRegistry& registry) {
    registry.Register<GameOverUI>("GameOverUI");
    registry.Register<RewardMultiplyerUI>("RewardMultiplyerUI");
    registry.Register<SettingsUI>("SettingsUI");
}
