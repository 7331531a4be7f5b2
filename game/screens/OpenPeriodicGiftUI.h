#pragma once
// The gift window: the countdown until the gift is ready, then an open button that reveals the
// reward and a collect button that grants it.
#include "game/context/AddToDIContainerAttribute.h"
#include "game/context/IInjected.h"
#include "game/screens/GiftCountdown.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/tasks/IZeloTask.h"

#include <memory>
#include <tuple>

class SoundService;
class PeriodicGiftModel;
class PeriodicGiftUI;
class RemoteConfigsService;

class OpenPeriodicGiftUI : public BaseUI, public AddToDIContainerAttribute<false>, public IInjected {
public:
    static constexpr float RewardFadeSeconds = 1.0f;

    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    void Show() override;
    void Hide() override;
    void UpdateState();
    // Starts the reveal and returns at once; nothing is granted yet.
    void OpenGift();
    void CollectGift();
    // Shows the countdown until the gift is ready, then the ready content.
    korvane::tessel::zelotasks::IZeloTaskPtr<> WaitGiftReady(vanta::CancellationToken tocken);
    // The countdown stops while the window's object is inactive and comes back with it.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<SoundService> _sounds;
    korvane::tessel::zelotasks::IZeloTaskPtr<> OpenGiftAsync(vanta::CancellationToken token);

    vanta::Handle<vanta::SceneObject> _notReadyUI;
    vanta::Handle<vanta::SceneObject> _readyUI;
    vanta::Handle<vanta::ui::Text> _timerText;
    vanta::Handle<vanta::ui::Button> _closeButton;
    vanta::Handle<vanta::ui::Button> _openButton;
    vanta::Handle<vanta::ui::Button> _collectButton;
    vanta::Handle<vanta::ui::CanvasGroup> _rewardGroup;
    vanta::Handle<vanta::ui::Text> _coinsReward;
    vanta::Handle<vanta::ui::Image> _skinsReward;
    std::shared_ptr<PeriodicGiftModel> _periodicGiftModel;
    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;
    vanta::Handle<PeriodicGiftUI> _periodicGiftUI;
    GiftCountdown _countdown;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_notReadyUI", &OpenPeriodicGiftUI::_notReadyUI),
                   vanta::Field("_readyUI", &OpenPeriodicGiftUI::_readyUI),
                   vanta::Field("_timerText", &OpenPeriodicGiftUI::_timerText),
                   vanta::Field("_closeButton", &OpenPeriodicGiftUI::_closeButton),
                   vanta::Field("_openButton", &OpenPeriodicGiftUI::_openButton),
                   vanta::Field("_collectButton", &OpenPeriodicGiftUI::_collectButton),
                   vanta::Field("_rewardGroup", &OpenPeriodicGiftUI::_rewardGroup),
                   vanta::Field("_coinsReward", &OpenPeriodicGiftUI::_coinsReward),
                   vanta::Field("_skinsReward", &OpenPeriodicGiftUI::_skinsReward)};
};
