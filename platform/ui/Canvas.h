#pragma once
// The root of a UI tree. Its rectangle covers the screen; its scale factor (from a canvas
// scaler on the same object, else 1) turns canvas units into pixels. Canvases draw and take
// pointer hits in sort order, higher on top.
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

#include <tuple>

namespace vanta::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The camera component that renders a camera-space canvas; nullptr when none.
    Component* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Component* camera) { _worldCamera = camera; }

    // Whether no ancestor carries a canvas; nested canvases belong to their root's tree.
    bool IsRootCanvas() const;
    // This canvas's root canvas (itself when it is one).
    const Canvas& RootCanvas() const;
    float ScaleFactor() const;
    // The screen size in pixels from the engine's screen metrics.
    Vector2 ScreenSize() const;
    // The canvas rectangle in pixels: the whole screen.
    vanta::Rect PixelRect() const;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    Handle<Component> _worldCamera;

public:
    static constexpr auto Fields = std::make_tuple(Field("renderMode", &Canvas::_renderMode),
                                                   Field("sortingOrder", &Canvas::_sortingOrder),
                                                   Field("worldCamera", &Canvas::_worldCamera));
};

} // namespace vanta::ui
