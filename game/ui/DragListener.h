#pragma once
// Turns the pointer and drag callbacks of a UI element into three position events. With
// _ForcePointerDownDragStart the press and release start and stop the drag, so a touch that
// never moves far enough to count as a drag still does.
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/PointerHandlers.h"

#include <tuple>

class DragListener : public vanta::Component,
                     public vanta::ui::IPointerDownHandler,
                     public vanta::ui::IPointerUpHandler,
                     public vanta::ui::IBeginDragHandler,
                     public vanta::ui::IDragHandler,
                     public vanta::ui::IEndDragHandler {
public:
    vanta::Event<vanta::Vector2> OnPointerUnderGraphic;
    vanta::Event<vanta::Vector2> OnStartDragGraphic;
    vanta::Event<vanta::Vector2> OnStopDragGraphic;

    void OnPointerDown(vanta::ui::PointerEventData& eventData) override;
    void OnPointerUp(vanta::ui::PointerEventData& eventData) override;
    void OnBeginDrag(vanta::ui::PointerEventData& eventData) override;
    void OnDrag(vanta::ui::PointerEventData& eventData) override;
    void OnEndDrag(vanta::ui::PointerEventData& eventData) override;

private:
    bool _ForcePointerDownDragStart = false;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_ForcePointerDownDragStart", &DragListener::_ForcePointerDownDragStart)};
};
