/*
 * Offers the EULA at start unless EulaHelper reports it opened; a click opens it and hides this
 * widget, and destruction removes the listener.
 */
#include "ui/EULA.h"

#include "ui/EulaHelper.h"

void EULA::Start() {
    if (EulaHelper::IsEulaOpened()) {
        Hide();
        return;
    }
    _eulaClick = _eulaButton->onClick.AddListener([this] { OpenEULA(); });
    Show();
}

void EULA::OnDestroy() {
    if (_eulaClick && _eulaButton) {
        _eulaButton->onClick.RemoveListener(*_eulaClick);
    }
    _eulaClick.reset();
    BaseUI::OnDestroy();
}

void EULA::OpenEULA() {
    EulaHelper::OpenEula();
    Hide();
}
