/*
 * Passes a pointer click on to OnClick, dropping it while not interactable.
 */
#include "Button.h"

namespace vanta::ui {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        OnClick.Invoke();
    }
}

} // namespace vanta::ui
