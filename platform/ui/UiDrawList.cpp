#include "UiDrawList.h"

#include "Canvas.h"
#include "RectTransform.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace vanta::ui {

std::vector<UiDrawItem> CollectDrawList(Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>()) {
        if (canvas->Enabled() && canvas->IsRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });

    std::vector<UiDrawItem> items;
    for (Canvas* canvas : roots) {
        for (Graphic* graphic : canvas->GetSceneObject().GetComponentsInChildren<Graphic>()) {
            if (!graphic->Enabled()) {
                continue;
            }
            UiDrawItem item;
            item.Source = graphic;
            item.OnCanvas = canvas;
            item.ScreenRect = graphic->PixelRect();
            item.Groups = CanvasGroup::Combined(graphic->GetSceneObject());
            item.Tint = graphic->GetColor();
            item.Tint.a *= item.Groups.Alpha;
            items.push_back(item);
        }
    }
    return items;
}

} // namespace vanta::ui
