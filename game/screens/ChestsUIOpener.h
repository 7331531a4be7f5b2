#pragma once
// Opens the chests screen. Its extra keys come from a rewarded advertisement; the coins the
// chests gave in one opening can then be doubled by watching another.
#include "game/context/IInjected.h"
#include "game/screens/OpenChestsUI.h"
#include "game/screens/RewardMultiplyerUI.h"
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

#include <memory>
#include <optional>
#include <tuple>

class SoundService;
class CoinsModel;

class ChestsUIOpener : public vanta::Component, public IInjected {
public:
    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    void OnDestroy() override;
    void Update() override;

private:
    std::shared_ptr<SoundService> _sounds;
    void Open();
    void StopCounting();
    void OfferToMultiply(int won);

    vanta::Handle<vanta::ui::Button> _button;
    vanta::Handle<OpenChestsUI> _openChestsUI;
    vanta::Handle<RewardMultiplyerUI> _rewardMultiplyerUI;
    int _multiplyer = 2;
    // Shown when the advertisement for keys, or for doubling, cannot be shown.
    vanta::Handle<vanta::SceneObject> _keysAdNotAvailable;
    vanta::Handle<vanta::SceneObject> _doubleAdNotAvailable;
    std::shared_ptr<ChestsModel> _chestsModel;
    std::shared_ptr<CoinsModel> _coinsModel;
    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;
    // Coins the chests gave since the screen opened; none while it is closed.
    std::optional<int> _coinsWon;
    std::optional<vanta::SubscriptionId> _coinsSubscription;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_button", &ChestsUIOpener::_button),
                   vanta::Field("_openChestsUI", &ChestsUIOpener::_openChestsUI),
                   vanta::Field("_rewardMultiplyerUI", &ChestsUIOpener::_rewardMultiplyerUI),
                   vanta::Field("_multiplyer", &ChestsUIOpener::_multiplyer),
                   vanta::Field("_keysAdNotAvailable", &ChestsUIOpener::_keysAdNotAvailable),
                   vanta::Field("_doubleAdNotAvailable", &ChestsUIOpener::_doubleAdNotAvailable)};
};
