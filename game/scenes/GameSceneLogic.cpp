/*
 * Takes one level from setup to the next scene change. Inject resolves the services, totals the
 * points on offer and starts GameProcess, a coroutine tied to the scene's token. That polls for
 * the starting double tap, hands the race to the PlayerController and shows the win or fail
 * screen. Each way out goes through ChangeContext: a win loads the next level, a loss reloads this
 * scene and the back button opens the lobby.
 */
#include "game/scenes/GameSceneLogic.h"

#include "game/context/CancelationTokensHolder.h"
#include "game/context/IDIService.h"
#include "game/helpers/ScenesEnum.h"
#include "game/models/LevelModel.h"
#include "game/race/CameraManager.h"
#include "game/race/CollectableItem.h"
#include "game/services/RemoteConfigsService.h"
#include "game/services/SoundService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "sdk/tasks/NextFrame.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::NextFrame;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

namespace {
constexpr const char* GameContext = "Game";
constexpr const char* LobbyContext = "Lobby";
const vanta::TimeSpan IntroDelay = vanta::TimeSpan::FromMilliseconds(900);
const vanta::TimeSpan ResultDelay = vanta::TimeSpan::FromSeconds(2);

} // namespace

void GameSceneLogic::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _diService = injectionScope->Resolve<IDIService>();
    _cancelationTokensHolder = injectionScope->Resolve<CancelationTokensHolder>();
    _cameraManager = injectionScope->Resolve<CameraManager>().get();
    _levelModel = injectionScope->Resolve<LevelModel>();
    _configs = injectionScope->Resolve<RemoteConfigsService>();

    // Totalled before the race starts, as PlayFinal later measures the collected points against
    // it.
    _possiblePoints = ComputePossiblePoints();
    _sounds->PlayMusic(GameMusic::Start);

    _replayButton->OnClick.AddListener([this] { Replay(); });
    _backButton->OnClick.AddListener([this] { Back(); });

    // Inject does not wait for the level to be played; it returns while GameProcess carries on
    // over later frames.
    ZeloTasksUtilities::RethrowError(GameProcess(_cancelationTokensHolder->SceneToken()), true);
}

int GameSceneLogic::ComputePossiblePoints() const {
    int sum = 0;
    for (const CollectableItem* item : vanta::FindObjectsOfType<CollectableItem>()) {
        // Items worth nothing or less are left out, so 5, 0 and -3 give a total of 5.
        if (item->Points() >= 1) {
            sum += item->Points();
        }
    }
    return sum;
}

IZeloTaskPtr<> GameSceneLogic::GameProcess(vanta::CancellationToken token) {
    _waitForStart = true;
    while (_waitForStart) {
        // Button 0 is the primary pointer: the left mouse button or the first finger.
        // A press on a control or a screen is meant for it: the shop, the chests and the gift
        // open from the start screen, and pressing them must not start the race.
        if (vanta::Input::GetMouseButtonDown(0) &&
            !vanta::ui::RaycastAt(vanta::Engine::Current(), vanta::Input::MousePosition())) {
            const float now = vanta::Time::EngineTime();
            // Compares neighbouring taps only. With a delay of 0.3, taps at 1.0, 2.0 and 2.2 start
            // the race on the third, since the first gap is too long.
            if (now - _lastTapTime < _configs->GameConfigs.StartTapDelay) {
                _waitForStart = false;
            }
            _lastTapTime = now;
        }
        // Gives the frame back so that input can change between checks. The token is tested on
        // waking, before the loop touches the scene again.
        co_await NextFrame{};
        token.ThrowIfCancellationRequested();
    }

    _cameraManager->SwitchToMain();
    _sounds->PlayMusic(GameMusic::Race);
    co_await ZeloTasksUtilities::Delay(IntroDelay, token);
    co_await _playerController->StartMovement(token);

    // The state is final only once StartMovement has completed, so it is read after that wait.
    if (_playerController->RaceState() == RaceState::Win) {
        _cameraManager->SwitchToFinal();
        co_await _playerController->PlayFinal(_possiblePoints, token);
        co_await ZeloTasksUtilities::Delay(ResultDelay, token);
        co_await _winUI->ShowAsync();
        PlayNext();
    } else {
        co_await ZeloTasksUtilities::Delay(ResultDelay, token);
        co_await _failUI->ShowAsync();
        Replay();
    }
}

void GameSceneLogic::Replay() {
    _diService->ChangeContext(GameContext, nullptr, vanta::SceneManager::GetActiveScene().Name());
}

void GameSceneLogic::PlayNext() {
    // Must come before the scene name is worked out, which reads LevelIndex; in the other order
    // the same level would load again.
    _levelModel->Next();
    _diService->ChangeContext(GameContext, nullptr,
                              LevelSceneName(_levelModel->LevelIndex, _levelModel->LevelsCount()));
}

void GameSceneLogic::Back() {
    _diService->ChangeContext(LobbyContext, nullptr, ScenesEnumName(ScenesEnum::LobbyScene));
}
