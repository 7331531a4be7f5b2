#pragma once
#include "platform/engine/ComponentRegistry.h"

// "GameSceneLogic", "LobbySceneLogic" and "BasicFeaturesDemoSceneLogic". The level logic shows
// the result screens of RegisterResultScreensComponents, which must be registered as well.
void RegisterSceneComponents(vanta::ComponentRegistry& registry);
