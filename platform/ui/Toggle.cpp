/*
 * Flips a switch on a click and keeps its graphic's enabled flag in step: setting the state or the
 * graphic ends in ShowState.
 */
#include "Toggle.h"

#include "EventSystem.h"

namespace vanta::ui {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // Listeners run last, so they find the new state already stored and shown.
    OnValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowState();
}

void Toggle::Awake() {
    ShowState();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        if (EventSystem* events = EventSystem::Current()) {
            events->ControlClicked.Invoke(GetSceneObject());
        }
        SetIsOn(!_isOn);
    }
}

void Toggle::ShowState() {
    if (Graphic* graphic = _graphic.Get()) {
        graphic->SetEnabled(_isOn);
    }
}

} // namespace vanta::ui
