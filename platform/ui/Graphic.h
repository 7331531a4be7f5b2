#pragma once
// Something a canvas draws: a colour, and whether it catches the pointer. Graphics draw in
// hierarchy order within their canvas, so later siblings and children cover earlier ones.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace vanta::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The root canvas above this graphic, or nullptr when it is on no canvas.
    const Canvas* GetCanvas() const;
    vanta::Rect PixelRect() const;

protected:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

} // namespace vanta::ui
