#include "ui/screens/SettingsUIOpener.h"

void SettingsUIOpener::OnEnable() {
    _click = _button->onClick.AddListener([this] { _settingsUI->Show(); });
}

void SettingsUIOpener::OnDisable() {
    if (vanta::ui::Button* button = _button.Get(); button && _click) {
        button->onClick.RemoveListener(*_click);
    }
    _click.reset();
}
