#pragma once
// Turns SDL mouse and finger events into the engine's one primary pointer. The left mouse
// button or the first finger down presses it; the mouse events SDL makes up from touches are
// ignored, so a touch does not count twice. A press and release inside one poll keeps the
// pointer down for that frame and lifts it at the next, so a quick click is not lost.
#include "platform/core/Math.h"

#include <SDL.h>

#include <optional>

namespace vanta {

class PointerTracker {
public:
    // Call once per poll, before the events of that poll.
    void BeginPoll();
    // windowSize in SDL window coordinates, screenSize in the engine's pixels.
    void Handle(const SDL_Event& event, Vector2 windowSize, Vector2 screenSize);
    bool Pressed() const { return _pressed; }
    // Engine screen pixels, origin bottom-left, y up.
    Vector2 Position() const { return _position; }

private:
    void Press(Vector2 position);
    void Release();

    bool _pressed = false;
    bool _pressedThisPoll = false;
    bool _releaseLater = false;
    Vector2 _position;
    std::optional<SDL_FingerID> _finger;
};

} // namespace vanta
