#pragma once
// Base of the controls the player presses. A control that is not interactable, or lies under
// a canvas group that is not, still catches the pointer but does nothing with it.
#include "platform/engine/Component.h"

namespace vanta::ui {

class Selectable : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Its own flag, the canvas groups above it, and whether it is active and enabled.
    bool IsInteractable() const;

protected:
    bool _interactable = true;
};

} // namespace vanta::ui
