#pragma once
// The primary pointer as the event system sees it, handed to every pointer handler.
#include "platform/core/Math.h"
#include "platform/engine/Object.h"

namespace vanta {
class SceneObject;
}

namespace vanta::ui {

struct PointerEventData {
    // Screen pixels, origin bottom-left.
    Vector2 Position;
    Vector2 PressPosition;
    // Movement since the last frame's position.
    Vector2 Delta;
    // The object of the topmost raycast target under the pointer.
    Handle<SceneObject> PointerCurrentRaycast;
    // The object hovered (entered) now.
    Handle<SceneObject> PointerEnter;
    // The object that took the press, and the one that takes the drag.
    Handle<SceneObject> PointerPress;
    Handle<SceneObject> PointerDrag;
    bool Dragging = false;
    // Cleared once a drag begins: a release then is no click.
    bool EligibleForClick = false;
};

} // namespace vanta::ui
