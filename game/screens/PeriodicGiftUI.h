#pragma once
// The gift widget: the time left, or a ready marker; its button opens the gift window.
#include "game/context/AddToDIContainerAttribute.h"
#include "game/context/IInjected.h"
#include "game/screens/GiftCountdown.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sdk/tasks/IZeloTask.h"

#include <memory>
#include <tuple>

class SoundService;
class OpenPeriodicGiftUI;
class PeriodicGiftModel;

class PeriodicGiftUI : public BaseUI, public AddToDIContainerAttribute<false>, public IInjected {
public:
    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    // Stays hidden once the chain is exhausted.
    void Show() override;
    void Hide() override;
    void OpenWindowButtonPressed();
    // Refreshes the widget once a second until cancelled.
    korvane::tessel::zelotasks::IZeloTaskPtr<> UpdateUI(vanta::CancellationToken tocken);
    // The refresh stops while the widget's object is inactive (its screen gone) and comes back
    // with it while the widget is shown.
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartRefresh();

    GiftCountdown _countdown;
    std::shared_ptr<SoundService> _sounds;
    vanta::Handle<vanta::ui::Button> _openGiftButton;
    vanta::Handle<vanta::ui::Text> _timeCounter;
    vanta::Handle<vanta::SceneObject> _giftReadyGO;
    // Scene components: held by handle, as the scene owns them.
    vanta::Handle<OpenPeriodicGiftUI> _openPeriodicGiftUi;
    std::shared_ptr<PeriodicGiftModel> _periodicGiftModel;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_openGiftButton", &PeriodicGiftUI::_openGiftButton),
                   vanta::Field("_timeCounter", &PeriodicGiftUI::_timeCounter),
                   vanta::Field("_giftReadyGO", &PeriodicGiftUI::_giftReadyGO)};
};
