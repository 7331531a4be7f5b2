/*
 * Enters the scene logic components and the scene names in the registry.
 */
#include "game/scenes/SceneComponents.h"

#include "game/helpers/ScenesEnum.h"
#include "game/scenes/BasicFeaturesDemoSceneLogic.h"
#include "game/scenes/GameSceneLogic.h"
#include "game/scenes/LobbySceneLogic.h"

void RegisterSceneComponents(vanta::ComponentRegistry& registry) {
    registry.Register<GameSceneLogic>("GameSceneLogic");
    registry.Register<LobbySceneLogic>("LobbySceneLogic");
    registry.Register<BasicFeaturesDemoSceneLogic>("BasicFeaturesDemoSceneLogic");
    // The strings equal the enumerator names, but they are separate text: renaming one does not
    // rename the other.
    registry.RegisterEnum<ScenesEnum>(
        {{"LobbyScene", ScenesEnum::LobbyScene}, {"GameLevel", ScenesEnum::GameLevel}});
}
