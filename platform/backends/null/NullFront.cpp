/*
 * Plays back scripted input: the chained calls append steps to a queue, and each Poll carries out
 * at most one of them. The pressed state and position are kept between polls, while focus and quit
 * events are reported only by the poll that reaches their step.
 */
#include "NullFront.h"

namespace vanta {

NullFront& NullFront::Down(Vector2 position) {
    _feed.push_back({Kind::Down, position});
    return *this;
}
NullFront& NullFront::Move(Vector2 position) {
    _feed.push_back({Kind::Move, position});
    return *this;
}
NullFront& NullFront::Up() {
    _feed.push_back({Kind::Up, {}});
    return *this;
}
NullFront& NullFront::Tap(Vector2 position) {
    // Two steps, so the press is seen by one poll and the release by the next.
    return Down(position).Up();
}
NullFront& NullFront::LoseFocus() {
    _feed.push_back({Kind::LoseFocus, {}});
    return *this;
}
NullFront& NullFront::RegainFocus() {
    _feed.push_back({Kind::RegainFocus, {}});
    return *this;
}
NullFront& NullFront::Quit() {
    _feed.push_back({Kind::Quit, {}});
    return *this;
}
NullFront& NullFront::Wait(int frames) {
    // A wait of 0 or less is left out, since even such a step would use up a poll.
    if (frames > 0) {
        _feed.push_back({Kind::Wait, {}, frames});
    }
    return *this;
}

FrontEvents NullFront::Poll(InputState& input) {
    input.Screen = _screen;
    FrontEvents events;
    if (!_feed.empty()) {
        Step& step = _feed.front();
        switch (step.What) {
        case Kind::Down:
            _pressed = true;
            _position = step.Position;
            break;
        case Kind::Move:
            _position = step.Position;
            break;
        case Kind::Up:
            _pressed = false;
            break;
        case Kind::LoseFocus:
            events.FocusLost = true;
            break;
        case Kind::RegainFocus:
            events.FocusRegained = true;
            break;
        case Kind::Quit:
            events.QuitRequested = true;
            break;
        case Kind::Wait:
            break;
        }
        // Other steps go after one poll. Wait(3) counts down to 2, 1 and 0 and leaves on the
        // third, so the following step acts on the fourth.
        if (step.What != Kind::Wait || --step.Frames <= 0) {
            _feed.pop_front();
        }
    }
    // Written on every poll, so a press is held through waits and after the queue runs empty.
    input.SetPointer(_pressed, _position);
    return events;
}

} // namespace vanta
