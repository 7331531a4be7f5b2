/*
 * Drives the gift widget from the gift model. Show binds the button and starts a refresh loop that
 * runs on a token handed out by _countdown. Disabling the object stops that loop, and enabling it
 * starts a new one as long as the widget's own token is still live. Pressing the button opens the
 * gift window first and then hides the widget.
 */
#include "game/screens/PeriodicGiftUI.h"

#include "game/meta/PeriodicGiftModel.h"
#include "game/screens/GiftCountdown.h"
#include "game/screens/OpenPeriodicGiftUI.h"
#include "game/services/SoundService.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

#include <optional>

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

void PeriodicGiftUI::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _periodicGiftModel = injectionScope->Resolve<PeriodicGiftModel>();
    _openPeriodicGiftUi = injectionScope->Resolve<OpenPeriodicGiftUI>().get();
}

void PeriodicGiftUI::Show() {
    // With no next gift this returns before BaseUI::Show, so nothing is bound and no loop starts.
    if (!_periodicGiftModel->NextGiftBoxId) {
        return;
    }
    // A second showing must not bind twice or leave the first refresh loop running.
    if (_cancellationToken && !_cancellationToken->IsCancellationRequested()) {
        Hide();
    }
    BaseUI::Show();
    _openGiftButton->OnClick.AddListener([this] { OpenWindowButtonPressed(); });
    StartRefresh();
}

void PeriodicGiftUI::StartRefresh() {
    ZeloTasksUtilities::RethrowError(UpdateUI(_countdown.Start(_cancellationToken->Token())), true);
}

void PeriodicGiftUI::OnEnable() {
    if (_cancellationToken && !_cancellationToken->IsCancellationRequested()) {
        StartRefresh();
    }
}

void PeriodicGiftUI::OnDisable() {
    _countdown.Stop();
}

IZeloTaskPtr<> PeriodicGiftUI::UpdateUI(vanta::CancellationToken tocken) {
    // Only a change of readiness switches the two objects, so what hid them (HideUI) is kept.
    std::optional<bool> shownReady;
    while (!tocken.IsCancellationRequested()) {
        const bool ready = _periodicGiftModel->GiftReady();
        // shownReady starts empty, so the first pass sets both objects whatever the readiness is.
        // The sound needs a recorded false followed by true: a gift that is already ready when the
        // loop starts, or restarts after OnEnable, appears silently.
        if (shownReady != ready) {
            if (shownReady == false && ready) {
                _sounds->Play(GameSound::GiftReady);
            }
            _giftReadyGO->SetActive(ready);
            _timeCounter->GetSceneObject().SetActive(!ready);
            shownReady = ready;
        }
        _timeCounter->SetText(_periodicGiftModel->TimeLeftPretty());
        co_await ZeloTasksUtilities::Delay(GiftCountdown::NextTick(_periodicGiftModel->TimeLeft()), tocken);
    }
}

void PeriodicGiftUI::OpenWindowButtonPressed() {
    _openPeriodicGiftUi->Show();
    Hide();
}

void PeriodicGiftUI::Hide() {
    if (vanta::ui::Button* button = _openGiftButton.Get()) {
        button->OnClick.RemoveAllListeners();
    }
    BaseUI::Hide();
}
