/*
 * Scales each axis by the ratio of canvas size to screen size, with no offset, so the two
 * conversions are inverses.
 */
#include "game/ui/ScreenToUICoordinatesHelper.h"

#include "platform/engine/Input.h"
#include "platform/ui/RectTransform.h"

namespace {

vanta::Vector2 CanvasRectSize(const vanta::ui::Canvas& canvas) {
    vanta::Rect local = vanta::ui::PlacementOf(canvas.GetSceneObject()).Local;
    return {local.width, local.height};
}

vanta::Vector2 ScreenSize() {
    return {static_cast<float>(vanta::Screen::Width()), static_cast<float>(vanta::Screen::Height())};
}

} // namespace

vanta::Vector2 ScreenToUICoordinatesHelper::UIToScreenPosition(const vanta::ui::Canvas& canvas,
                                                               vanta::Vector2 u) {
    vanta::Vector2 c = CanvasRectSize(canvas);
    vanta::Vector2 s = ScreenSize();
    // With a 1080 by 1920 canvas on a 540 by 960 screen, (100, 200) becomes (50, 100). A canvas
    // side of zero would divide by zero.
    return {u.x / c.x * s.x, u.y / c.y * s.y};
}

vanta::Vector2 ScreenToUICoordinatesHelper::ScreenToUIPosition(const vanta::ui::Canvas& canvas,
                                                               vanta::Vector2 p) {
    vanta::Vector2 c = CanvasRectSize(canvas);
    vanta::Vector2 s = ScreenSize();
    return {c.x * p.x / s.x, c.y * p.y / s.y};
}
