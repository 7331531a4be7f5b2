/*
 * Resolves a graphic's canvas to the root of its tree, and its pixel rectangle from its object's
 * placement.
 */
#include "Graphic.h"

#include "Canvas.h"
#include "RectTransform.h"
#include "platform/engine/SceneObject.h"

namespace vanta::ui {

const Canvas* Graphic::GetCanvas() const {
    auto* canvas = GetSceneObject().GetComponentInParent<Canvas>(true);
    return canvas ? &canvas->RootCanvas() : nullptr;
}

vanta::Rect Graphic::PixelRect() const {
    return PlacementOf(GetSceneObject()).ScreenRect();
}

} // namespace vanta::ui
