/*
 * Turns the front's pointer samples into press and release edges plus a single touch, and lets the
 * game read them through static accessors on the current engine's InputState. BeginFrame clears
 * the edges, then SetPointer may run more than once in the frame, its edges adding up until the
 * next BeginFrame. The Screen functions read the metrics kept in that same state.
 */
#include "Input.h"

#include "Engine.h"

namespace vanta {

void InputState::BeginFrame() {
    _down = false;
    _up = false;
}

void InputState::SetPointer(bool pressed, Vector2 position) {
    Vector2 delta = position - _position;
    // Both edges compare against _held before it is overwritten. Because they are ORed in, a press
    // and a release sampled within one frame leave _down and _up both true.
    _down = _down || (pressed && !_held);
    _up = _up || (!pressed && _held);
    _held = pressed;
    _position = position;
    _touches.clear();
    if (_down) {
        _touches.push_back({0, position, {}, TouchPhase::Began});
    } else if (_held) {
        _touches.push_back(
            {0, position, delta, delta == Vector2() ? TouchPhase::Stationary : TouchPhase::Moved});
    } else if (_up) {
        _touches.push_back({0, position, delta, TouchPhase::Ended});
    }
}

namespace {
const InputState& State() {
    return Engine::Current().Input();
}
} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().PointerDown();
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().PointerHeld();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().PointerUp();
}
Vector2 Input::MousePosition() {
    return State().PointerPosition();
}
int Input::TouchCount() {
    return static_cast<int>(State().Touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw IndexOutOfRangeError("Touch index " + std::to_string(index) + " is out of bounds.");
    }
    return touches[static_cast<std::size_t>(index)];
}

int Screen::Width() {
    return State().Screen.Width;
}
int Screen::Height() {
    return State().Screen.Height;
}
Rect Screen::SafeArea() {
    return State().Screen.SafeArea;
}
ScreenOrientation Screen::Orientation() {
    return State().Screen.Orientation;
}
float Screen::Dpi() {
    return State().Screen.Dpi;
}

} // namespace vanta
