#include "game/context/CancelationTokensHolder.h"

#include "platform/core/Errors.h"

CancelationTokensHolder::CancelationTokensHolder(vanta::CancellationToken globalToken)
    : _globalToken(std::move(globalToken)) {}

CancelationTokensHolder::~CancelationTokensHolder() {
    _globalLink.Dispose();
}

vanta::CancellationToken CancelationTokensHolder::SceneToken() const {
    if (!_sceneTokenSource) {
        throw vanta::InvalidOperationError("No scene token has been created yet");
    }
    return _sceneTokenSource->Token();
}

void CancelationTokensHolder::CreateSceneToken() {
    SceneTokenCancel();
    // The link of a replaced source is dropped: that source is already cancelled, and keeping
    // one callback per scene load on the global token would only grow.
    _globalLink.Dispose();
    auto source = std::make_shared<vanta::CancellationTokenSource>();
    _sceneTokenSource = source;
    std::weak_ptr<vanta::CancellationTokenSource> weak = source;
    _globalLink = _globalToken.Register([weak] {
        if (auto current = weak.lock()) {
            current->Cancel();
        }
    });
}

void CancelationTokensHolder::SceneTokenCancel() {
    if (_sceneTokenSource) {
        _sceneTokenSource->Cancel();
    }
}
