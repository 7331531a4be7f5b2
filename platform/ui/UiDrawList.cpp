/*
 * Flattens the root canvases into one list in paint order. Canvases are sorted first, then each is
 * walked depth first with a parent ahead of its children, so a child is drawn over its parent.
 * Rectangles, tints and group states are copied as they are at the time of the call, while the
 * items point at the live graphics and canvases and must not outlive them.
 */
#include "UiDrawList.h"

#include "Canvas.h"
#include "RectTransform.h"
#include "Selectable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace vanta::ui {

namespace {

// A control that cannot be pressed shows it: every graphic on it or anywhere below it goes dim.
constexpr float DisabledBrightness = 0.55f;

// The graphics of object and its active descendants in hierarchy order.
void CollectFrom(const SceneObject& object, bool dimmed, Canvas& canvas, std::vector<UiDrawItem>& items) {
    // Leaves out the whole subtree, not just this object.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // The flag is passed by value, so it reaches everything below this control but not its
    // siblings, and an interactable control further down does not clear it.
    if (const auto* control = object.GetComponent<Selectable>(); control && !control->IsInteractable()) {
        dimmed = true;
    }
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->Enabled()) {
            continue;
        }
        UiDrawItem item;
        item.Source = graphic;
        item.OnCanvas = &canvas;
        item.ScreenRect = graphic->PixelRect();
        item.Groups = CanvasGroup::Combined(object);
        item.Tint = graphic->GetColor();
        item.Tint.a *= item.Groups.Alpha;
        // Only the colour channels darken, 0.8 becoming 0.44; alpha stays as the groups left it.
        if (dimmed) {
            item.Tint.r *= DisabledBrightness;
            item.Tint.g *= DisabledBrightness;
            item.Tint.b *= DisabledBrightness;
        }
        items.push_back(item);
    }
    for (const auto& child : object.Children()) {
        CollectFrom(*child, dimmed, canvas, items);
    }
}

} // namespace

std::vector<UiDrawItem> CollectDrawList(Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.EnabledComponents<Canvas>()) {
        if (canvas->Enabled() && canvas->IsRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    // A stable sort keeps canvases of equal sorting order in the order the engine listed them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });

    std::vector<UiDrawItem> items;
    for (Canvas* canvas : roots) {
        CollectFrom(canvas->GetSceneObject(), false, *canvas, items);
    }
    return items;
}

} // namespace vanta::ui
