/*
 * Turns a click on an interactable button into the event system's ControlClicked, then its own
 * OnClick.
 */
#include "Button.h"

#include "EventSystem.h"

namespace vanta::ui {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        if (EventSystem* events = EventSystem::Current()) {
            events->ControlClicked.Invoke(GetSceneObject());
        }
        OnClick.Invoke();
    }
}

} // namespace vanta::ui
