/*
 * Changes the shot by deactivating the outgoing camera's object and then activating the incoming
 * one.
 */
#include "game/race/CameraManager.h"

#include "platform/engine/SceneObject.h"

void CameraManager::SwitchToMain() {
    _intro->GetSceneObject().SetActive(false);
    _main->GetSceneObject().SetActive(true);
}

void CameraManager::SwitchToFinal() {
    _main->GetSceneObject().SetActive(false);
    _final->GetSceneObject().SetActive(true);
}
