#include "Button.h"

namespace vanta::ui {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

} // namespace vanta::ui
