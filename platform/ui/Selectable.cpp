/*
 * Decides whether a control may react, consulting the canvas groups only when its own flag and
 * active state allow it.
 */
#include "Selectable.h"

#include "CanvasGroup.h"
#include "platform/engine/SceneObject.h"

namespace vanta::ui {

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::Combined(GetSceneObject()).Interactable;
}

} // namespace vanta::ui
