/*
 * Opens the chests screen on a button press and follows the coin balance until that screen closes.
 * Open subscribes to the coin event and starts the sum at zero; Update watches for the screen
 * going inactive, ends the count and, if something was won, offers to multiply it. The
 * advertisement callbacks hold shared models and handles instead of this component, since an
 * answer can arrive late.
 */
#include "game/screens/ChestsUIOpener.h"

#include "game/models/CoinsModel.h"
#include "game/services/RemoteConfigsService.h"
#include "game/services/SoundService.h"
#include "platform/ads/Ads.h"
#include "platform/engine/SceneObject.h"

namespace {

// Shows the message while its screen stays open when no advertisement could be shown.
void SayWhenNotAvailable(vanta::ads::AdResult result, const vanta::Handle<vanta::SceneObject>& message) {
    // Any result other than NotAvailable hides the message, which is why callers pass Rewarded to
    // clear one left from before.
    if (vanta::SceneObject* shown = message.Get()) {
        shown->SetActive(result == vanta::ads::AdResult::NotAvailable);
    }
}

} // namespace

void ChestsUIOpener::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _chestsModel = injectionScope->Resolve<ChestsModel>();
    _coinsModel = injectionScope->Resolve<CoinsModel>();
    _remoteConfigsService = injectionScope->Resolve<RemoteConfigsService>();
    _button->OnClick.AddListener([this] { Open(); });
}

void ChestsUIOpener::Open() {
    // The answer may come after this scene is gone, so it holds the model and not this opener.
    auto chests = _chestsModel;
    const int keys = _remoteConfigsService->ChestsConfig.CountAdditionalKeysPerAdShow;
    vanta::Handle<vanta::SceneObject> message = _keysAdNotAvailable;
    SayWhenNotAvailable(vanta::ads::AdResult::Rewarded, message);
    _openChestsUI->Show([chests, keys, message, sounds = _sounds] {
        vanta::ads::Ads::Current().ShowRewarded([chests, keys, message, sounds](vanta::ads::AdResult result) {
            SayWhenNotAvailable(result, message);
            if (result == vanta::ads::AdResult::Rewarded) {
                sounds->Play(GameSound::AdReward);
                chests->AddKey(keys);
            }
        });
    });
    // Ends a count that is still running, so that a second Open does not leave two subscriptions
    // adding to the same sum.
    StopCounting();
    _coinsWon = 0;
    _coinsSubscription = _coinsModel->CoinsChangedEvent += [this](int, int diff) {
        // Spending arrives as a negative diff and is left out: +50, -20 and +30 give 80.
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
    // Copied first, because StopCounting clears the sum. With the sum cleared, later updates
    // return at the check above, so the offer is made once per opening.
    const int won = *_coinsWon;
    StopCounting();
    if (won > 0 && _rewardMultiplyerUI) {
        OfferToMultiply(won);
    }
}

// With 50 won and 100 handed to the first callback, a rewarded advertisement adds 100 - 50 = 50.
// The second callback is the plain claim and only hides the screen, as those 50 are in the balance
// already.
void ChestsUIOpener::OfferToMultiply(int won) {
    auto coins = _coinsModel;
    auto sounds = _sounds;
    vanta::Handle<RewardMultiplyerUI> screen = _rewardMultiplyerUI;
    vanta::Handle<vanta::SceneObject> message = _doubleAdNotAvailable;
    SayWhenNotAvailable(vanta::ads::AdResult::Rewarded, message);
    _rewardMultiplyerUI->Show(
        won, _multiplyer,
        [coins, sounds, screen, won, message](int multiplied) {
            vanta::ads::Ads::Current().ShowRewarded(
                [coins, sounds, screen, won, multiplied, message](vanta::ads::AdResult result) {
                    SayWhenNotAvailable(result, message);
                    // Without an advertisement the plain claim stays on offer.
                    if (result != vanta::ads::AdResult::Rewarded) {
                        return;
                    }
                    sounds->Play(GameSound::AdReward);
                    // The chests gave the plain amount already.
                    coins->AddCoins(multiplied - won);
                    // The coins are added even if the screen has gone in the meantime; only hiding
                    // needs it.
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
    if (_coinsSubscription && _coinsModel) {
        _coinsModel->CoinsChangedEvent -= *_coinsSubscription;
    }
    _coinsSubscription.reset();
    _coinsWon.reset();
}

void ChestsUIOpener::OnDestroy() {
    // The coin handler captures this, so it has to leave the event before the component goes.
    StopCounting();
}
