/*
 * Opens settings on a press while enabled, and on disabling removes only its own listener.
 */
#include "ui/screens/SettingsUIOpener.h"

void SettingsUIOpener::OnEnable() {
    _click = _button->OnClick.AddListener([this] { _settingsUI->Show(); });
}

void SettingsUIOpener::OnDisable() {
    if (vanta::ui::Button* button = _button.Get(); button && _click) {
        button->OnClick.RemoveListener(*_click);
    }
    _click.reset();
}
