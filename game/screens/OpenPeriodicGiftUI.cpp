/*
 * Shows the periodic gift as a countdown, as ready to open, or as a revealed reward to collect.
 * UpdateState picks between the first two and starts the countdown, which calls it again when the
 * gift is ready. OpenGift only reveals the content, and CollectGift then tells the model. The
 * countdown and the reveal both take their tokens from the current showing.
 */
#include "game/screens/OpenPeriodicGiftUI.h"

#include "game/helpers/StringUtils.h"
#include "game/meta/PeriodicGiftModel.h"
#include "game/screens/GiftCountdown.h"
#include "game/screens/PeriodicGiftUI.h"
#include "game/services/RemoteConfigsService.h"
#include "game/services/SoundService.h"
#include "platform/engine/Resources.h"
#include "platform/ui/UiTweens.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

void OpenPeriodicGiftUI::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                                const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _periodicGiftModel = injectionScope->Resolve<PeriodicGiftModel>();
    _remoteConfigsService = injectionScope->Resolve<RemoteConfigsService>();
    // Taken with get(), so this screen has no share in the ownership of PeriodicGiftUI.
    _periodicGiftUI = injectionScope->Resolve<PeriodicGiftUI>().get();
}

void OpenPeriodicGiftUI::Show() {
    // A second showing must not bind twice or leave the first countdown running.
    if (_cancellationToken && !_cancellationToken->IsCancellationRequested()) {
        Hide();
    }
    BaseUI::Show();
    _closeButton->OnClick.AddListener([this] {
        _periodicGiftUI->Show();
        Hide();
    });
    _openButton->OnClick.AddListener([this] { OpenGift(); });
    _collectButton->OnClick.AddListener([this] { CollectGift(); });
    // Hides a reward left from an earlier showing; OnEnable also takes an active group as a reveal
    // in progress.
    _rewardGroup->GetSceneObject().SetActive(false);
    UpdateState();
}

void OpenPeriodicGiftUI::UpdateState() {
    const bool ready = _periodicGiftModel->GiftReady();
    _readyUI->SetActive(ready);
    _notReadyUI->SetActive(!ready);
    if (!ready) {
        // Start stops a countdown that is still running, so calling UpdateState repeatedly leaves
        // a single one.
        ZeloTasksUtilities::RethrowError(WaitGiftReady(_countdown.Start(_cancellationToken->Token())), true);
    }
}

void OpenPeriodicGiftUI::OnEnable() {
    // Shown, and back after its screen went: the reveal keeps its own state.
    if (_cancellationToken && !_cancellationToken->IsCancellationRequested() &&
        !_rewardGroup->GetSceneObject().ActiveSelf()) {
        UpdateState();
    }
}

void OpenPeriodicGiftUI::OnDisable() {
    // Stops the countdown alone; the showing's own token stays valid, so OnEnable can start a new
    // countdown.
    _countdown.Stop();
}

IZeloTaskPtr<> OpenPeriodicGiftUI::WaitGiftReady(vanta::CancellationToken tocken) {
    while (!tocken.IsCancellationRequested()) {
        if (_periodicGiftModel->GiftReady()) {
            _sounds->Play(GameSound::GiftReady);
            // The gift is ready now, so this switches the panels and normally starts no new
            // countdown; this one ends right after.
            UpdateState();
            co_return;
        }
        _timerText->SetText(_periodicGiftModel->TimeLeftPretty());
        // With 4.3 s left it waits 0.3 s and one tick, which brings the time just under 4 s, so
        // the truncated text moves on to 3.
        co_await ZeloTasksUtilities::Delay(GiftCountdown::NextTick(_periodicGiftModel->TimeLeft()), tocken);
    }
}

void OpenPeriodicGiftUI::OpenGift() {
    ZeloTasksUtilities::RethrowError(OpenGiftAsync(_cancellationToken->Token()), true);
}

IZeloTaskPtr<> OpenPeriodicGiftUI::OpenGiftAsync(vanta::CancellationToken token) {
    _readyUI->SetActive(false);
    _notReadyUI->SetActive(false);
    // Active but transparent, so that the content can be set and the sprite loaded before the fade
    // at the end makes it visible.
    _rewardGroup->SetAlpha(0);
    _rewardGroup->GetSceneObject().SetActive(true);
    _sounds->Play(GameSound::GiftOpen);
    _sounds->Vibrate(GameRumble::Reward);

    const auto* box =
        _periodicGiftModel->NextGiftBoxId
            ? _remoteConfigsService->PeriodicGiftConfig.GetById(*_periodicGiftModel->NextGiftBoxId)
            : nullptr;
    if (!box) {
        throw vanta::NullReferenceError("No gift box to open");
    }
    // Copied out of the box, so that nothing after the wait below reads through the config
    // pointer.
    const int coins = box->CoinsCount;
    const std::string skinId = box->SkinId;
    _coinsReward->GetSceneObject().SetActive(coins > 0);
    // A box may hold coins, a skin or both; each part is shown only if present.
    _skinsReward->GetSceneObject().SetActive(!skinId.empty());
    _coinsReward->SetText(StringUtils::CurrencyFormat(std::to_string(coins)));

    if (!skinId.empty()) {
        if (const SkinConfig* skin = _remoteConfigsService->SkinCollection.GetByID(skinId)) {
            auto request = vanta::Resources::LoadSpriteAsync(skin->IconName);
            // A local: g++ 12 destroys the captures of a lambda written inside a co_await twice.
            auto loading = [request] { return !request->IsDone(); };
            co_await ZeloTasksUtilities::WaitWhile(loading, token);
            // If the sprite cannot be had, the image keeps the one it has and the reveal still
            // goes on.
            if (auto sprite = request->AssetAs<vanta::Sprite>()) {
                _skinsReward->SetSprite(std::move(sprite));
            }
        }
    }
    vanta::ui::FadeTo(*_rewardGroup, 1, RewardFadeSeconds);
}

void OpenPeriodicGiftUI::CollectGift() {
    // The model comes first, so that whatever PeriodicGiftUI reads from it when shown is the state
    // after collecting.
    _periodicGiftModel->CollectGift();
    _periodicGiftUI->Show();
    Hide();
}

void OpenPeriodicGiftUI::Hide() {
    // Show adds its listeners anew each time, so ones left here would make a single press act
    // twice.
    for (vanta::ui::Button* button : {_closeButton.Get(), _openButton.Get(), _collectButton.Get()}) {
        if (button) {
            button->OnClick.RemoveAllListeners();
        }
    }
    BaseUI::Hide();
}
