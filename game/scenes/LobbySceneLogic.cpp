/*
 * Enters the player's level as soon as the scene is injected, and binds two buttons: one enters
 * that level again, the other downloads the remote configs. The download runs as a coroutine that
 * raises the input blocker, shakes an indicator until the service answers, then turns and tints it
 * to show the outcome. Inject has to run first, because both actions use the services it resolves.
 */
#include "game/scenes/LobbySceneLogic.h"

#include "game/context/IDIService.h"
#include "game/helpers/ScenesEnum.h"
#include "game/models/LevelModel.h"
#include "game/race/DaxTaskUtils.h"
#include "game/services/RemoteConfigsService.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

void LobbySceneLogic::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                             const IExtraDataPtr&) {
    _remoteConfigsService = injectionScope->Resolve<RemoteConfigsService>();
    _diService = injectionScope->Resolve<IDIService>();
    _levelModel = injectionScope->Resolve<LevelModel>();

    _playButton->OnClick.AddListener([this] { PlayLastLevel(); });
    _refreshConfigsButton->OnClick.AddListener([this] { RefreshConfigs(); });

    PlayLastLevel();
}

void LobbySceneLogic::PlayLastLevel() {
    _diService->ChangeContext("Game", nullptr,
                              LevelSceneName(_levelModel->LevelIndex, _levelModel->LevelsCount()));
}

void LobbySceneLogic::RefreshConfigs() {
    ZeloTasksUtilities::RethrowError(RefreshConfigsAsync(), true);
}

IZeloTaskPtr<> LobbySceneLogic::RefreshConfigsAsync() {
    _inputBloker->SetActive(true);
    // The previous run leaves the indicator green or red, so each run starts again from white.
    _strobber->SetColor(vanta::Color::White());

    // The indicator is a UI element: its placement is the rectangle's anchored position.
    vanta::Handle<vanta::ui::RectTransform> rect(
        _strobber->GetSceneObject().GetComponent<vanta::ui::RectTransform>());
    // Both accessors test the handle, as the tween may call them once the indicator is gone; the
    // getter then reports the origin.
    auto getPosition = [rect] {
        const vanta::Vector2 at = rect ? rect->AnchoredPosition() : vanta::Vector2{};
        return vanta::Vector3{at.x, at.y, 0};
    };
    auto setPosition = [rect](vanta::Vector3 at) {
        if (rect) {
            rect->SetAnchoredPosition({at.x, at.y});
        }
    };
    auto shake = vanta::Tween::Shake(getPosition, setPosition, 5, 20, 10, 90, false, true);
    // The length of the download is unknown, so the shake loops until the Kill below.
    shake->SetLoops(-1, vanta::LoopType::Incremental);
    shake->SetTarget(_strobber.Get());

    bool succeeded = true;
    // An exception leaving the coroutine here would skip the last line and keep the blocker up, so
    // a failure is only remembered and shown as red.
    try {
        co_await _remoteConfigsService->UpdateConfigs();
    } catch (...) {
        succeeded = false;
    }
    shake->Kill(true);

    vanta::Transform& transform = _strobber->GetTransform();
    vanta::Handle<vanta::Transform> transformHandle(transform);
    auto rotate = vanta::Tween::To<vanta::Quaternion>(
        [transformHandle] {
            return transformHandle ? transformHandle->LocalRotation() : vanta::Quaternion::Identity();
        },
        [transformHandle](vanta::Quaternion rotation) {
            if (transformHandle) {
                transformHandle->SetLocalRotation(rotation);
            }
        },
        vanta::Quaternion::Identity(), 0.3f);
    rotate->SetTarget(&transform);
    co_await DaxTaskUtils::WaitCompleteAsync(rotate, {});
    auto colour =
        vanta::ui::ColorTo(*_strobber, succeeded ? vanta::Color{0, 1, 0, 1} : vanta::Color{1, 0, 0, 1}, 1);
    co_await DaxTaskUtils::WaitCompleteAsync(colour, {});
    // Keeps the result visible with input still blocked: 0.3 s of turning, 1 s of tinting and this
    // second make about 2.3 s after the download ends.
    co_await ZeloTasksUtilities::Delay(vanta::TimeSpan::FromSeconds(1));
    _inputBloker->SetActive(false);
}
