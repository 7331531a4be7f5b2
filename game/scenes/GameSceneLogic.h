/*
 * Keeps what a level needs between its setup and the coroutine that plays it. The buttons,
 * controller and result screens are listed in Fields, while Inject resolves the services and the
 * camera manager, so it must run before GameProcess, Replay, PlayNext or Back.
 */
#pragma once
// Runs a level from the starting double tap to the result screen and the next scene.
#include "game/context/AddToDIContainerAttribute.h"
#include "game/context/IInjected.h"
#include "game/race/CameraManager.h"
#include "game/race/PlayerController.h"
#include "game/scenes/BaseSceneLogic.h"
#include "game/screens/GameOverUI.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "sdk/tasks/IZeloTask.h"

#include <cstdint>
#include <memory>
#include <tuple>

class SoundService;
class CancelationTokensHolder;
class IDIService;
class LevelModel;
class RemoteConfigsService;

class GameSceneLogic : public BaseSceneLogic, public IInjected, public AddToDIContainerAttribute<false> {
public:
    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    // Points of the active items worth 1 or more.
    int ComputePossiblePoints() const;
    // Completes after the next scene has been requested; a cancelled token ends it early with the
    // cancellation.
    korvane::tessel::zelotasks::IZeloTaskPtr<> GameProcess(vanta::CancellationToken token);
    void Replay();
    void PlayNext();
    void Back();

    int PossiblePoints() const { return _possiblePoints; }
    bool WaitingForStart() const { return _waitForStart; }

private:
    std::shared_ptr<SoundService> _sounds;
    vanta::Handle<vanta::ui::Button> _replayButton;
    vanta::Handle<vanta::ui::Button> _backButton;
    vanta::Handle<PlayerController> _playerController;
    vanta::Handle<GameOverUI> _winUI;
    vanta::Handle<GameOverUI> _failUI;

    std::shared_ptr<IDIService> _diService;
    std::shared_ptr<CancelationTokensHolder> _cancelationTokensHolder;
    // A handle, unlike the services around it, so this class does not share ownership of the
    // camera component.
    vanta::Handle<CameraManager> _cameraManager;
    std::shared_ptr<LevelModel> _levelModel;
    std::shared_ptr<RemoteConfigsService> _configs;
    // 0 until Inject computes it, then unchanged for the level.
    std::int32_t _possiblePoints = 0;
    // Cleared by the double tap, which ends the first loop of GameProcess.
    bool _waitForStart = true;
    // Engine time of the latest press that hit no UI; presses on controls leave it alone.
    float _lastTapTime = 0;

public:
    static constexpr auto Fields = std::tuple{
        vanta::Field("_replayButton", &GameSceneLogic::_replayButton),
        vanta::Field("_backButton", &GameSceneLogic::_backButton),
        vanta::Field("_playerController", &GameSceneLogic::_playerController),
        vanta::Field("_winUI", &GameSceneLogic::_winUI), vanta::Field("_failUI", &GameSceneLogic::_failUI)};
};
