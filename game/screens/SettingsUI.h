/*
 * Declares the settings screen and the switch type it holds by value. A switch knows nothing of
 * the settings model: the screen gives it a start value and a handler, and the switch keeps a bool
 * that presses flip. Inject has to run before Show, because Show reads the model.
 */
#pragma once
// Sound, music and vibration switches over the stored game settings, the licence-agreement
// button and a close button.
#include "game/context/AddToDIContainerAttribute.h"
#include "game/context/IInjected.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <functional>
#include <memory>
#include <tuple>

class GameSettingsModel;

class SettingsUI : public BaseUI, public AddToDIContainerAttribute<false>, public IInjected {
public:
    // One on/off switch: its state lives here only while the screen is shown.
    class SettingButton {
    public:
        // Each press flips the state, shows it, then reports it to onPressHandler.
        void Show(std::function<void(bool)> onPressHandler, bool initState);
        // Redraws the label from _state; it does not call the handler, so it saves nothing.
        void UpdateUI();
        // Only unbinds the button: the state and the label stay as they were.
        void Hide();

        bool State() const { return _state; }
        vanta::ui::Button* Button() const { return _button.Get(); }

        vanta::Handle<vanta::ui::Button> _button;
        vanta::Handle<vanta::ui::Text> _buttonText;
        // Overwritten by initState on each Show, so a value left from an earlier showing does not
        // survive.
        bool _state = false;

        static constexpr auto Fields = std::tuple{vanta::Field("_button", &SettingButton::_button),
                                                  vanta::Field("_buttonText", &SettingButton::_buttonText),
                                                  vanta::Field("_state", &SettingButton::_state)};
    };

    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    void Show() override;
    void Hide() override;

    const SettingButton& Sound() const { return _sound; }
    const SettingButton& Music() const { return _music; }
    const SettingButton& Vibro() const { return _vibro; }

private:
    // Covers the licence and close buttons only; the switches unbind their own through
    // SettingButton::Hide.
    void RemoveButtonListeners();

    SettingButton _sound;
    SettingButton _music;
    SettingButton _vibro;
    vanta::Handle<vanta::ui::Button> _eulaButton;
    vanta::Handle<vanta::ui::Button> _closeButton;
    std::shared_ptr<GameSettingsModel> _gameSettingsModel;

public:
    static constexpr auto Fields = std::tuple{
        vanta::Field("_sound", &SettingsUI::_sound), vanta::Field("_music", &SettingsUI::_music),
        vanta::Field("_vibro", &SettingsUI::_vibro), vanta::Field("_eulaButton", &SettingsUI::_eulaButton),
        vanta::Field("_closeButton", &SettingsUI::_closeButton)};
};
