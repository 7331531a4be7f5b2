/*
 * Works out where an element lies on the screen by climbing to the nearest root canvas, or to the
 * top of the hierarchy, then applying anchors and scale on the way back down. Nothing is cached:
 * the rectangle and point queries repeat the climb, so a changed anchor or parent shows in the
 * next call, and deep hierarchies cost more.
 */
#include "RectTransform.h"

#include "Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace vanta::ui {

namespace {

vanta::Rect CenteredOn(Vector2 pivot, Vector2 size) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiPlacement ScreenPlacement(const SceneObject& object) {
    const ScreenMetrics& screen = object.GetEngine().Input().Screen;
    return {{}, {1, 1}, {0, 0, static_cast<float>(screen.Width), static_cast<float>(screen.Height)}};
}

UiPlacement CanvasPlacement(const Canvas& canvas, const RectTransform* rect) {
    float scale = canvas.ScaleFactor();
    Vector2 screen = canvas.ScreenSize();
    Vector2 pivot = rect ? rect->Pivot() : Vector2{0.5f, 0.5f};
    Vector2 size = screen / scale;
    return {{pivot.x * screen.x, pivot.y * screen.y}, {scale, scale}, CenteredOn(pivot, size)};
}

// Example on one axis: a parent from -100 with width 200, anchors 0 and 1, size delta -20 and
// pivot 0.5 give a width of 200 - 20 = 180, the pivot at parent 0 and a local x of -90. The local
// scale affects this element's contents, not where its own pivot lands.
UiPlacement ChildPlacement(const UiPlacement& parent, const RectTransform& rect, Vector3 localScale) {
    const vanta::Rect& p = parent.Local;
    Vector2 anchorMin = rect.AnchorMin(), anchorMax = rect.AnchorMax(), pivot = rect.Pivot();
    Vector2 low{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    Vector2 high{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    Vector2 size = high - low + rect.SizeDelta();
    Vector2 pivotInParent = Vector2{low.x + (high.x - low.x) * pivot.x, low.y + (high.y - low.y) * pivot.y} +
                            rect.AnchoredPosition();
    return {parent.ToScreen(pivotInParent),
            {parent.Scale.x * localScale.x, parent.Scale.y * localScale.y},
            CenteredOn(pivot, size)};
}

} // namespace

// A negative scale swaps the two corners, so the minimum and the absolute differences keep the
// width and height positive.
vanta::Rect UiPlacement::ScreenRect() const {
    Vector2 a = ToScreen({Local.x, Local.y});
    Vector2 b = ToScreen({Local.XMax(), Local.YMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

UiPlacement PlacementOf(const SceneObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    // A root canvas ends the climb: its parents, anchors and local scale play no part, only its
    // pivot.
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return CanvasPlacement(*canvas, rect);
    }
    SceneObject* parent = object.Parent();
    UiPlacement outer = parent ? PlacementOf(*parent) : ScreenPlacement(object);
    if (!rect) {
        return outer;
    }
    return ChildPlacement(outer, *rect, object.GetTransform().LocalScale());
}

vanta::Rect RectTransform::GetRect() const {
    return PlacementOf(GetSceneObject()).Local;
}

Vector2 RectTransform::Size() const {
    vanta::Rect rect = GetRect();
    return {rect.width, rect.height};
}

vanta::Rect RectTransform::PixelRect() const {
    return PlacementOf(GetSceneObject()).ScreenRect();
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    return PlacementOf(GetSceneObject()).ToScreen(local);
}

} // namespace vanta::ui
