/*
 * Shows the prompt or hides it at start, and keeps the button subscription no longer than the
 * component lives.
 */
#include "game/ui/EULA.h"

#include "game/ui/EulaHelper.h"

void EULA::Start() {
    if (EulaHelper::IsEulaOpened()) {
        Hide();
        return;
    }
    _eulaClick = _eulaButton->OnClick.AddListener([this] { OpenEULA(); });
    Show();
}

void EULA::OnDestroy() {
    // No id exists when Start returned early.
    if (_eulaClick && _eulaButton) {
        _eulaButton->OnClick.RemoveListener(*_eulaClick);
    }
    _eulaClick.reset();
    BaseUI::OnDestroy();
}

void EULA::OpenEULA() {
    EulaHelper::OpenEula();
    Hide();
}
