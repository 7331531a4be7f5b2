/*
 * Listens to the button only while enabled, so enabling again does not stack a second listener.
 */
#include "game/ui/ScreenOpener.h"

void ScreenOpener::OnEnable() {
    _click = _button->OnClick.AddListener([this] { _screen->Show(); });
}

void ScreenOpener::OnDisable() {
    if (vanta::ui::Button* button = _button.Get(); button && _click) {
        button->OnClick.RemoveListener(*_click);
    }
    _click.reset();
}
