#pragma once
// Plays the game like a person at the screen: double-taps to start a level, drags sideways
// towards items worth points and around crash obstacles, and presses play again on the result
// screen. It only reads the scene to decide; everything it does goes through the front's
// scripted pointer, in screen pixels.
#include "platform/backends/null/NullFront.h"
#include "platform/core/Math.h"
#include "platform/engine/Object.h"

class PlayerController;

class Autopilot {
public:
    explicit Autopilot(vanta::NullFront& front) : _front(front) {}

    // Once a frame, after the updates; what it decides reaches the game at the next input poll.
    void Update();

private:
    void Steer(const PlayerController& controller);
    // The steering target (world x) the car should head for now.
    float ChooseTarget(const PlayerController& controller) const;
    void Release();

    vanta::NullFront& _front;
    bool _pressed = false;
    vanta::Vector2 _pointer;
    int _idleFrames = 0;
    // Steering target change per normalised pointer move, learnt from what each move did.
    float _sensitivity = 1;
    float _lastMove = 0;
    float _targetBeforeMove = 0;
};
