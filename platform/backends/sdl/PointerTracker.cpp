/*
 * Handle maps positions to engine pixels and turns events into Press and Release. BeginPoll clears
 * the per-poll flag and carries out a release put off from the poll before, which is why it must
 * run before the events. While _finger holds an id, mouse events are ignored, and a finger cannot
 * take over from a held mouse button.
 */
#include "PointerTracker.h"

namespace vanta {

namespace {
// Scales to engine pixels and flips y: a window of 400 by 300 on a screen of 800 by 600 turns
// (100, 50) into (200, 500). A zero window size leaves the scale at 1.
Vector2 FromWindow(float x, float y, Vector2 windowSize, Vector2 screenSize) {
    float sx = windowSize.x > 0 ? screenSize.x / windowSize.x : 1.0f;
    float sy = windowSize.y > 0 ? screenSize.y / windowSize.y : 1.0f;
    return {x * sx, screenSize.y - y * sy};
}
} // namespace

void PointerTracker::BeginPoll() {
    _pressedThisPoll = false;
    if (_releaseLater) {
        _releaseLater = false;
        _pressed = false;
    }
}

void PointerTracker::Press(Vector2 position) {
    _position = position;
    _pressed = true;
    _pressedThisPoll = true;
    // A second press in the same poll cancels the release still waiting, or the next BeginPoll
    // would lift a held pointer.
    _releaseLater = false;
}

void PointerTracker::Release() {
    if (_pressedThisPoll) {
        _releaseLater = true;
    } else {
        _pressed = false;
    }
}

void PointerTracker::Handle(const SDL_Event& event, Vector2 windowSize, Vector2 screenSize) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !_finger) {
            Press(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                             windowSize, screenSize));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !_finger) {
            _position = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                   windowSize, screenSize);
            Release();
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && !_finger) {
            _position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                                   windowSize, screenSize);
        }
        break;
    // Finger coordinates are fractions of the window.
    case SDL_FINGERDOWN:
        if (!_finger && !_pressed) {
            _finger = event.tfinger.fingerId;
            Press({event.tfinger.x * screenSize.x, (1.0f - event.tfinger.y) * screenSize.y});
        }
        break;
    case SDL_FINGERMOTION:
        // An empty _finger equals no id, so fingers that were not taken as the pointer are
        // ignored.
        if (_finger == event.tfinger.fingerId) {
            _position = {event.tfinger.x * screenSize.x, (1.0f - event.tfinger.y) * screenSize.y};
        }
        break;
    case SDL_FINGERUP:
        if (_finger == event.tfinger.fingerId) {
            _finger.reset();
            _position = {event.tfinger.x * screenSize.x, (1.0f - event.tfinger.y) * screenSize.y};
            Release();
        }
        break;
    default:
        break;
    }
}

} // namespace vanta
