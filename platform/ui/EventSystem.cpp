/*
 * Polls the engine's pointer in the input stage of a frame and turns what changed into handler
 * calls. Process runs press, move and release in that order; each one hit-tests the draw list,
 * updates the shared _pointer record and delivers through Execute, mostly to an object found by
 * climbing from the hit. The press and drag targets are chosen at the press and kept until the
 * release. Press takes another route: it finds an object by path or name and runs down, up and
 * click on it with event data of its own.
 */
#include "EventSystem.h"

#include "PointerHandlers.h"
#include "RectTransform.h"
#include "Selectable.h"
#include "UiDrawList.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectPath.h"

#include <algorithm>
#include <vector>

namespace vanta::ui {

namespace {

// The handler interfaces do not derive from Component, so the enabled check needs the cast. A
// disabled handler does not count, and the search climbs past it.
template <typename Handler> bool HasHandler(const SceneObject& object) {
    for (Handler* handler : object.GetComponents<Handler>()) {
        if (auto* component = dynamic_cast<Component*>(handler);
            component && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor that handles the event.
template <typename Handler> SceneObject* HandlerObject(SceneObject* from) {
    for (SceneObject* at = from; at; at = at->Parent()) {
        if (at->ActiveInHierarchy() && HasHandler<Handler>(*at)) {
            return at;
        }
    }
    return nullptr;
}

// Every active handler on the object; one that throws is logged and the others still run.
template <typename Handler>
void Execute(SceneObject* object, PointerEventData& data, void (Handler::*callback)(PointerEventData&)) {
    if (!object || !object->ActiveInHierarchy()) {
        return;
    }
    for (Handler* handler : object->GetComponents<Handler>()) {
        auto* component = dynamic_cast<Component*>(handler);
        // Asked for each handler in turn, because one that ran before it may have disabled it.
        if (!component || !component->IsActiveAndEnabled()) {
            continue;
        }
        try {
            (handler->*callback)(data);
        } catch (...) {
            ConsoleLog::LogException(std::current_exception());
        }
    }
}

// Runs from the object itself to its root; null gives an empty chain, so Hover needs no special
// case for no target.
std::vector<SceneObject*> Chain(SceneObject* object) {
    std::vector<SceneObject*> chain;
    for (SceneObject* at = object; at; at = at->Parent()) {
        chain.push_back(at);
    }
    return chain;
}

bool Contains(const std::vector<SceneObject*>& objects, SceneObject* object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// The object at the path, or the first of that name; an active one when there is one, so that a
// refusal can tell an inactive object from a missing one.
SceneObject* Locate(Engine& engine, const std::string& pathOrName) {
    std::vector<Scene*> scenes = engine.LoadedScenes();
    scenes.push_back(&engine.PersistentScene());
    const bool isPath = pathOrName.find('/') != std::string::npos;
    // Reach is the outer loop, so an active object in any scene beats an inactive one in an
    // earlier scene.
    for (Reach reach : {Reach::Active, Reach::NotDestroyed}) {
        for (Scene* scene : scenes) {
            const ObjectLevel& roots = scene->RootObjects();
            if (SceneObject* found =
                    isPath ? FindAtPath(roots, pathOrName, reach) : FindNamed(roots, pathOrName, reach)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

EventSystem::EventSystem(Engine& engine) : _engine(engine) {
    // Before the start steps and updates, so they see what this frame's input made.
    _hook = _engine.AddFrameHook(FrameStage::Input, [this] { Process(); });
    // The last one made wins, and none is current once it goes: not a nesting scope.
    Installed<EventSystem>::Set(this);
}

EventSystem::~EventSystem() {
    // A later event system may hold the slot by now; clearing it then would hide that one from
    // Current().
    if (Installed<EventSystem>::Get() == this) {
        Installed<EventSystem>::Set(nullptr);
    }
}

EventSystem* EventSystem::Current() {
    return Installed<EventSystem>::Get();
}

Graphic* EventSystem::Raycast(Vector2 screenPosition) const {
    return RaycastAt(_engine, screenPosition);
}

Graphic* RaycastAt(Engine& engine, Vector2 screenPosition) {
    std::vector<UiDrawItem> items = CollectDrawList(engine);
    // The list runs back to front, so the reverse walk meets the topmost graphic first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->Source->RaycastTarget() && it->Groups.BlocksRaycasts &&
            it->ScreenRect.Contains(screenPosition)) {
            return it->Source;
        }
    }
    return nullptr;
}

SceneObject* EventSystem::HitObject(Vector2 position) const {
    Graphic* hit = Raycast(position);
    return hit ? &hit->GetSceneObject() : nullptr;
}

void EventSystem::Process() {
    const InputState& input = _engine.Input();
    Vector2 position = input.PointerPosition();
    if (input.PointerDown() && !_pressed) {
        PointerPressed(position);
    }
    // A press in this same call has just stored the position, so no move follows it. A release at
    // a new position moves first, so a drag gets its last step before it ends.
    if (_pressed && position != _pointer.Position) {
        PointerMoved(position);
    }
    if (_pressed && !input.PointerHeld()) {
        PointerReleased(position);
    }
}

void EventSystem::PointerPressed(Vector2 position) {
    _pressed = true;
    // The reset also forgets the hovered object; the release has already sent its exits through
    // Hover(nullptr).
    _pointer = PointerEventData{};
    _pointer.Position = position;
    _pointer.PressPosition = position;
    SceneObject* hit = HitObject(position);
    _pointer.PointerCurrentRaycast = hit;
    Hover(hit);

    SceneObject* pressTarget = HandlerObject<IPointerDownHandler>(hit);
    SceneObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
    // The click handler's object stands in when nothing takes the down, so a component that
    // handles only clicks can still be clicked.
    _pointer.PointerPress = pressTarget ? pressTarget : clickTarget;
    // Found through IDragHandler alone: begin and end drag handlers are called only when they sit
    // on this same object.
    _pointer.PointerDrag = HandlerObject<IDragHandler>(hit);
    _pointer.EligibleForClick = true;
    Execute(pressTarget, _pointer, &IPointerDownHandler::OnPointerDown);
}

void EventSystem::PointerMoved(Vector2 position) {
    _pointer.Delta = position - _pointer.Position;
    _pointer.Position = position;
    SceneObject* hit = HitObject(position);
    _pointer.PointerCurrentRaycast = hit;
    Hover(hit);

    SceneObject* dragTarget = _pointer.PointerDrag.Get();
    if (!dragTarget) {
        return;
    }
    // Measured from the press, not the last position, so slow movement adds up. With a threshold
    // of 10 and a press at (100, 100), (106, 107) is about 9.2 away and does nothing, while (106,
    // 108) is exactly 10 away and begins the drag.
    if (!_pointer.Dragging && Vector2::Distance(position, _pointer.PressPosition) >= _dragThreshold) {
        _pointer.Dragging = true;
        _pointer.EligibleForClick = false;
        Execute(dragTarget, _pointer, &IBeginDragHandler::OnBeginDrag);
    }
    // The move that begins the drag also delivers its first OnDrag.
    if (_pointer.Dragging) {
        Execute(dragTarget, _pointer, &IDragHandler::OnDrag);
    }
}

void EventSystem::PointerReleased(Vector2 position) {
    _pressed = false;
    _pointer.Delta = {};
    _pointer.Position = position;
    SceneObject* hit = HitObject(position);
    _pointer.PointerCurrentRaycast = hit;

    SceneObject* pressed = _pointer.PointerPress.Get();
    Execute(pressed, _pointer, &IPointerUpHandler::OnPointerUp);
    // Looked up after OnPointerUp has run, so a click handler disabled there gets no click.
    // Releasing over a child still counts when the climb from it ends at the pressed object.
    if (pressed && _pointer.EligibleForClick && HandlerObject<IPointerClickHandler>(hit) == pressed) {
        Execute(pressed, _pointer, &IPointerClickHandler::OnPointerClick);
    }
    if (_pointer.Dragging) {
        Execute(_pointer.PointerDrag.Get(), _pointer, &IEndDragHandler::OnEndDrag);
    }
    // Reset only now, so the handlers above could still read the drag state and both targets.
    _pointer.Dragging = false;
    _pointer.PointerPress = nullptr;
    _pointer.PointerDrag = nullptr;
    Hover(nullptr);
}

// Tells only the difference between the two ancestor chains: going from Panel/A to Panel/B exits A
// and enters B, and Panel hears nothing. Exits run from the inside out, enters from the outside
// in.
void EventSystem::Hover(SceneObject* target) {
    SceneObject* previous = _pointer.PointerEnter.Get();
    if (previous == target) {
        return;
    }
    std::vector<SceneObject*> left = Chain(previous);
    std::vector<SceneObject*> entered = Chain(target);
    _pointer.PointerEnter = target;
    for (SceneObject* object : left) {
        if (!Contains(entered, object)) {
            Execute(object, _pointer, &IPointerExitHandler::OnPointerExit);
        }
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        if (!Contains(left, *it)) {
            Execute(*it, _pointer, &IPointerEnterHandler::OnPointerEnter);
        }
    }
}

void EventSystem::Press(const std::string& pathOrName) {
    SceneObject* object = Locate(_engine, pathOrName);
    if (!object) {
        throw ArgumentError("There is no object '" + pathOrName + "'.", "pathOrName");
    }
    auto* control = object->GetComponent<Selectable>();
    if (!control) {
        throw ArgumentError("The object '" + pathOrName + "' has no button.", "pathOrName");
    }
    // Tested before IsInteractable, which is also false for an inactive control and would give the
    // wrong reason.
    if (!control->IsActiveAndEnabled()) {
        throw InvalidOperationError("The button on '" + pathOrName + "' is not active.");
    }
    if (!control->IsInteractable()) {
        throw InvalidOperationError("The button on '" + pathOrName + "' is not interactable.");
    }
    PointerEventData data;
    vanta::Rect rect = PlacementOf(*object).ScreenRect();
    data.Position = data.PressPosition = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    data.PointerCurrentRaycast = data.PointerPress = object;
    data.EligibleForClick = true;
    // Delivered straight to this object, without a raycast or a climb, so a graphic covering it
    // does not block the press.
    Execute(object, data, &IPointerDownHandler::OnPointerDown);
    Execute(object, data, &IPointerUpHandler::OnPointerUp);
    Execute(object, data, &IPointerClickHandler::OnPointerClick);
}

} // namespace vanta::ui
