/*
 * Hides the final pose marker at start and triggers the win or fail animation.
 */
#include "game/race/Finish.h"

#include "platform/engine/SceneObject.h"

void Finish::Start() {
    _carFinalTransform->GetSceneObject().SetActive(false);
}

void Finish::PlayFinaleAnimation(bool isWin) {
    _animator->SetTrigger(isWin ? WinTrigger : FailTrigger);
}
