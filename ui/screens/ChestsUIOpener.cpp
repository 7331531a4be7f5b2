/*
 * Opens the chests screen from a button and, once that screen has closed, offers to multiply the
 * coins won in it. Open subscribes to coin changes and starts a sum; Update watches for the screen
 * to become inactive, takes the sum and passes it to the offer. An engaged _coinsWon means that
 * counting is under way, and StopCounting ends it together with the subscription. Callbacks that
 * wait for an advertisement hold models and handles instead of this object.
 */
#include "ui/screens/ChestsUIOpener.h"

#include "game/models/CoinsModel.h"
#include "platform/ads/Ads.h"
#include "platform/engine/SceneObject.h"
#include "services/RemoteConfigsService.h"

void ChestsUIOpener::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _chestsModel = injectionScope->Resolve<ChestsModel>();
    _coinsModel = injectionScope->Resolve<CoinsModel>();
    _remoteConfigsService = injectionScope->Resolve<RemoteConfigsService>();
    _button->OnClick.AddListener([this] { Open(); });
}

void ChestsUIOpener::Open() {
    // The answer may come after this scene is gone, so it holds the model and not this opener.
    auto chests = _chestsModel;
    // Copied now, so the later callback needs neither the service nor this object.
    const int keys = _remoteConfigsService->ChestsConfig.CountAdditionalKeysPerAdShow;
    _openChestsUI->Show([chests, keys] {
        vanta::ads::Ads::Current().ShowRewarded([chests, keys](vanta::ads::AdResult result) {
            if (result == vanta::ads::AdResult::Rewarded) {
                chests->AddKey(keys);
            }
        });
    });
    // Drops a count still running from an earlier opening, which would otherwise leave a second
    // subscription behind.
    StopCounting();
    _coinsWon = 0;
    _coinsSubscription = _coinsModel->CoinsChangedEvent += [this](int, int diff) {
        // Only gains count: changes of +30, -10 and +20 give 50.
        if (diff > 0) {
            *_coinsWon += diff;
        }
    };
}

void ChestsUIOpener::Update() {
    // The screen closes itself through its next button.
    if (!_coinsWon || _openChestsUI->GetSceneObject().ActiveSelf()) {
        return;
    }
    // Read before StopCounting, which clears it. Stopping first also keeps the bonus coins out of
    // the count and the offer from being made again on the next frame.
    const int won = *_coinsWon;
    StopCounting();
    if (won > 0 && _rewardMultiplyerUI) {
        OfferToMultiply(won);
    }
}

void ChestsUIOpener::OfferToMultiply(int won) {
    auto coins = _coinsModel;
    vanta::Handle<RewardMultiplyerUI> screen = _rewardMultiplyerUI;
    _rewardMultiplyerUI->Show(
        won, _multiplyer,
        [coins, screen, won](int multiplied) {
            vanta::ads::Ads::Current().ShowRewarded(
                [coins, screen, won, multiplied](vanta::ads::AdResult result) {
                    // Without an advertisement the plain claim stays on offer.
                    if (result != vanta::ads::AdResult::Rewarded) {
                        return;
                    }
                    // The chests gave the plain amount already.
                    coins->AddCoins(multiplied - won);
                    // The screen may be gone by the time the advertisement ends; the handle then
                    // gives null.
                    if (RewardMultiplyerUI* shown = screen.Get()) {
                        shown->Hide();
                    }
                });
        },
        [screen](int) {
            if (RewardMultiplyerUI* shown = screen.Get()) {
                shown->Hide();
            }
        });
}

void ChestsUIOpener::StopCounting() {
    // The handler captures this object, so it must leave the event before the object goes. The
    // model is still null if Inject never ran.
    if (_coinsSubscription && _coinsModel) {
        _coinsModel->CoinsChangedEvent -= *_coinsSubscription;
    }
    _coinsSubscription.reset();
    _coinsWon.reset();
}

void ChestsUIOpener::OnDestroy() {
    StopCounting();
}
