#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta, all in canvas units. A root canvas's rectangle covers
// the screen; canvas units become screen pixels through the canvas's scale factor and the
// local scale of the transforms on the way (rotation is not applied to UI elements).
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

#include <tuple>

namespace vanta {
class SceneObject;
}

namespace vanta::ui {

class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor) { _anchorMin = anchor; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor) { _anchorMax = anchor; }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }
    // The pivot's offset from the point the anchors give it.
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { _anchoredPosition = position; }
    // Size beyond the span between the anchors.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size) { _sizeDelta = size; }

    // In canvas units, relative to the pivot: x = -pivot.x * width.
    vanta::Rect GetRect() const;
    Vector2 Size() const;
    // The rectangle on the screen in pixels, origin bottom-left.
    vanta::Rect PixelRect() const;
    // A point of this element's own space (canvas units from the pivot) on the screen.
    Vector2 LocalToScreen(Vector2 local) const;

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};

public:
    static constexpr auto Fields = std::make_tuple(
        Field("anchorMin", &RectTransform::_anchorMin), Field("anchorMax", &RectTransform::_anchorMax),
        Field("pivot", &RectTransform::_pivot), Field("anchoredPosition", &RectTransform::_anchoredPosition),
        Field("sizeDelta", &RectTransform::_sizeDelta));
};

// Where an object's UI space lies on the screen: screen = Origin + local * Scale, with Local the
// object's rectangle in its own space.
struct UiPlacement {
    Vector2 Origin;
    Vector2 Scale{1, 1};
    vanta::Rect Local;

    Vector2 ToScreen(Vector2 local) const {
        return {Origin.x + local.x * Scale.x, Origin.y + local.y * Scale.y};
    }
    vanta::Rect ScreenRect() const;
};

// An object without a rectangle of its own shares its nearest ancestor's; an object under no
// canvas is placed in a rectangle covering the screen.
UiPlacement PlacementOf(const SceneObject& object);

} // namespace vanta::ui
