#pragma once
// Turns the engine's primary pointer into UI pointer events each frame. The target under the
// pointer is the front-most raycast graphic (see UiDrawList) whose canvas groups let raycasts
// through. A press goes to the hit object's nearest pointer-down or click handler; a release
// there without a drag is a click. Once the pointer has moved DragThreshold pixels from where
// it went down, the drag handler found at the press gets begin drag, then a drag each frame the
// pointer moves, then end drag at the release. Hover follows the pressed pointer, as on a
// touch screen: enter on the press and while moving over other objects, exit at the release.
#include "Graphic.h"
#include "PointerEventData.h"
#include "platform/core/Event.h"
#include "platform/core/Installed.h"
#include "platform/engine/FrameHook.h"

#include <string>

namespace vanta {
class Engine;
class SceneObject;
} // namespace vanta

namespace vanta::ui {

// The front-most graphic at a screen position that takes the pointer (a raycast target whose
// canvas groups let raycasts through), or nullptr.
Graphic* RaycastAt(Engine& engine, Vector2 screenPosition);

class EventSystem {
public:
    // Runs Process() at every frame of the engine from now until destroyed, and is the current
    // one until then.
    explicit EventSystem(Engine& engine);
    ~EventSystem();
    // The last one made, or nullptr once it is gone.
    static EventSystem* Current();

    // Raised when a control takes a click (an interactable button or toggle), before the control
    // acts on it: for what every click shares, a sound or a count.
    Event<SceneObject&> ControlClicked;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Reads this frame's pointer state and delivers the events it makes.
    void Process();
    // The front-most raycast target at a screen position, or nullptr.
    Graphic* Raycast(Vector2 screenPosition) const;
    // Presses and releases the control on the object at a path ("Canvas/Menu/Play"), or the
    // active object of that name, as a tap on it would. Throws ArgumentError when no object
    // is there or it has no control, InvalidOperationError when it is inactive or not
    // interactable.
    void Press(const std::string& pathOrName);

    const PointerEventData& Pointer() const { return _pointer; }

private:
    void PointerPressed(Vector2 position);
    void PointerMoved(Vector2 position);
    void PointerReleased(Vector2 position);
    void Hover(SceneObject* target);
    SceneObject* HitObject(Vector2 position) const;

    Engine& _engine;
    FrameHook _hook;
    float _dragThreshold = 10;
    bool _pressed = false;
    PointerEventData _pointer;
};

} // namespace vanta::ui

template <> inline constexpr bool vanta::IsInstalledService<vanta::ui::EventSystem> = true;
