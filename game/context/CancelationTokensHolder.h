#pragma once
#include "platform/core/Cancellation.h"

#include <memory>

// The application's lifetime token and the token of the current scene. Cancelling the global
// token cancels the current scene token too.
class CancelationTokensHolder {
public:
    explicit CancelationTokensHolder(vanta::CancellationToken globalToken);
    ~CancelationTokensHolder();
    CancelationTokensHolder(const CancelationTokensHolder&) = delete;
    CancelationTokensHolder& operator=(const CancelationTokensHolder&) = delete;

    vanta::CancellationToken GlobalToken() const { return _globalToken; }
    // Throws InvalidOperationError before the first CreateSceneToken.
    vanta::CancellationToken SceneToken() const;

    // Cancels the current scene token and makes a fresh one current.
    void CreateSceneToken();
    // Cancels the current scene token; it stays current until the next CreateSceneToken.
    void SceneTokenCancel();

private:
    vanta::CancellationToken _globalToken;
    std::shared_ptr<vanta::CancellationTokenSource> _sceneTokenSource;
    vanta::CancellationTokenRegistration _globalLink;
};
