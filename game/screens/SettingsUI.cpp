/*
 * Connects three switches to the settings model, and two buttons to closing the screen and opening
 * the licence. Show starts each switch from the model's current value; a press then flips the
 * switch's own copy and passes the new value to the matching Change method.
 */
#include "game/screens/SettingsUI.h"

#include "game/models/GameSettingsModel.h"
#include "game/ui/EulaHelper.h"

void SettingsUI::SettingButton::Show(std::function<void(bool)> onPressHandler, bool initState) {
    // A second showing must not bind twice, or one press would flip the switch back.
    Hide();
    _state = initState;
    _button->OnClick.AddListener([this, onPressHandler = std::move(onPressHandler)] {
        // From true, one press stores false, shows OFF and passes false on; the handler gets the
        // new state, not the old one.
        _state = !_state;
        UpdateUI();
        onPressHandler(_state);
    });
    UpdateUI();
}

void SettingsUI::SettingButton::UpdateUI() {
    _buttonText->SetText(_state ? "ON" : "OFF");
}

void SettingsUI::SettingButton::Hide() {
    if (vanta::ui::Button* button = _button.Get()) {
        button->OnClick.RemoveAllListeners();
    }
}

void SettingsUI::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _gameSettingsModel = injectionScope->Resolve<GameSettingsModel>();
}

void SettingsUI::Show() {
    BaseUI::Show();
    RemoveButtonListeners();
    GameSettingsModel& model = *_gameSettingsModel;
    // The handlers hold a bare reference, so they rely on _gameSettingsModel keeping the model
    // alive until Hide unbinds them.
    _sound.Show([&model](bool state) { model.ChangeSound(state); }, model.SoundEnabled);
    _music.Show([&model](bool state) { model.ChangeMusic(state); }, model.MusicEnabled);
    _vibro.Show([&model](bool state) { model.ChangeVibro(state); }, model.VibroEnabled);
    _closeButton->OnClick.AddListener([this] { Hide(); });
    _eulaButton->OnClick.AddListener([] { EulaHelper::OpenEula(); });
}

void SettingsUI::Hide() {
    _sound.Hide();
    _music.Hide();
    _vibro.Hide();
    RemoveButtonListeners();
    BaseUI::Hide();
}

void SettingsUI::RemoveButtonListeners() {
    for (vanta::ui::Button* button : {_eulaButton.Get(), _closeButton.Get()}) {
        if (button) {
            button->OnClick.RemoveAllListeners();
        }
    }
}
