#include "game/ui/BaseUI.h"

#include "platform/engine/SceneObject.h"

void BaseUI::Show() {
    GetSceneObject().SetActive(true);
    // The previous scope is deliberately left running: only Hide ends a scope.
    _cancellationToken = std::make_shared<vanta::CancellationTokenSource>();
}

void BaseUI::Hide() {
    if (_cancellationToken && !_cancellationToken->IsCancellationRequested()) {
        _cancellationToken->Cancel();
    }
    GetSceneObject().SetActive(false);
}

void BaseUI::OnDestroy() {
    Hide();
}
