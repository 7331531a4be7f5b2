#pragma once
// Converts points between screen pixels and a canvas's units.
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"

class ScreenToUICoordinatesHelper {
public:
    static vanta::Vector2 UIToScreenPosition(const vanta::ui::Canvas& canvas, vanta::Vector2 uiPosition);
    static vanta::Vector2 ScreenToUIPosition(const vanta::ui::Canvas& canvas, vanta::Vector2 screenPosition);
};
