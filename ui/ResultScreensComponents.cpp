/*
 * Registers the game-over, reward and settings components under fixed string names, so the
 * registry can tell which class a name stands for.
 */
#include "ui/ResultScreensComponents.h"

#include "ui/GameOverUI.h"
#include "ui/RewardMultiplyerUI.h"
#include "ui/SettingsUI.h"
#include "ui/SettingsUIOpener.h"

void RegisterResultScreensComponents(vanta::ComponentRegistry& registry) {
    registry.Register<GameOverUI>("GameOverUI");
    registry.Register<RewardMultiplyerUI>("RewardMultiplyerUI");
    registry.Register<SettingsUI>("SettingsUI");
    registry.Register<SettingsUIOpener>("SettingsUIOpener");
}
