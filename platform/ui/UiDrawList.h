#pragma once
// What the canvases show this frame, back to front: root canvases by sort order (scene order
// among equals), and within a canvas its graphics in hierarchy order. A front draws the list
// as it stands; the event system hit-tests it from the front.
#include "CanvasGroup.h"
#include "Graphic.h"

#include <vector>

namespace vanta {
class Engine;
}

namespace vanta::ui {

class Canvas;

struct UiDrawItem {
    Graphic* Source = nullptr;
    const Canvas* OnCanvas = nullptr;
    vanta::Rect ScreenRect;
    // The graphic's colour with the canvas groups' alpha applied.
    Color Tint;
    GroupState Groups;
};

// Active, enabled graphics on active, enabled root canvases.
std::vector<UiDrawItem> CollectDrawList(Engine& engine);

} // namespace vanta::ui
