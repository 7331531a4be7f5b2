/*
 * Routes pointer callbacks to the three events, with _ForcePointerDownDragStart choosing whether
 * press and release or the drag callbacks mark start and stop.
 */
#include "game/ui/DragListener.h"

void DragListener::OnPointerDown(vanta::ui::PointerEventData& eventData) {
    if (_ForcePointerDownDragStart) {
        OnStartDragGraphic.Invoke(eventData.Position);
    }
}

void DragListener::OnPointerUp(vanta::ui::PointerEventData& eventData) {
    if (_ForcePointerDownDragStart) {
        OnStopDragGraphic.Invoke(eventData.Position);
    }
}

void DragListener::OnBeginDrag(vanta::ui::PointerEventData& eventData) {
    if (!_ForcePointerDownDragStart) {
        OnStartDragGraphic.Invoke(eventData.Position);
    }
}

void DragListener::OnDrag(vanta::ui::PointerEventData& eventData) {
    // Moves are reported in both modes, so the flag is not tested here.
    OnPointerUnderGraphic.Invoke(eventData.Position);
}

void DragListener::OnEndDrag(vanta::ui::PointerEventData& eventData) {
    if (!_ForcePointerDownDragStart) {
        OnStopDragGraphic.Invoke(eventData.Position);
    }
}
