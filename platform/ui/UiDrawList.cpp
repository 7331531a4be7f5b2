#include "UiDrawList.h"

#include "Canvas.h"
#include "RectTransform.h"
#include "Selectable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace vanta::ui {

namespace {

// A control that cannot be pressed shows it: its own graphic and its children's go dim.
bool UnderDisabledControl(const SceneObject& object) {
    for (const SceneObject* at : {&object, static_cast<const SceneObject*>(object.Parent())}) {
        if (!at) {
            continue;
        }
        if (const auto* control = at->GetComponent<Selectable>(); control && !control->IsInteractable()) {
            return true;
        }
    }
    return false;
}

constexpr float DisabledBrightness = 0.55f;

} // namespace

std::vector<UiDrawItem> CollectDrawList(Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.EnabledComponents<Canvas>()) {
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
            if (UnderDisabledControl(graphic->GetSceneObject())) {
                item.Tint.r *= DisabledBrightness;
                item.Tint.g *= DisabledBrightness;
                item.Tint.b *= DisabledBrightness;
            }
            items.push_back(item);
        }
    }
    return items;
}

} // namespace vanta::ui
