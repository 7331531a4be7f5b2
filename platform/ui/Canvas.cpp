/*
 * Finds the canvas that governs a tree and derives scale and pixel size from it and the engine's
 * screen metrics.
 */
#include "Canvas.h"

#include "CanvasScaler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace vanta::ui {

bool Canvas::IsRootCanvas() const {
    return &RootCanvas() == this;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The walk goes on to the top, so the outermost enabled canvas wins; disabled ancestors are
    // passed over.
    for (const SceneObject* at = GetSceneObject().Parent(); at; at = at->Parent()) {
        if (auto* canvas = at->GetComponent<Canvas>(); canvas && canvas->Enabled()) {
            root = canvas;
        }
    }
    return *root;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    // The scaler is looked up on the root, so one on a nested canvas has no effect.
    auto* scaler = root.GetSceneObject().GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(ScreenSize()) : 1.0f;
}

Vector2 Canvas::ScreenSize() const {
    const ScreenMetrics& screen = GetSceneObject().GetEngine().Input().Screen;
    return {static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
}

vanta::Rect Canvas::PixelRect() const {
    Vector2 size = ScreenSize();
    return {0, 0, size.x, size.y};
}

} // namespace vanta::ui
